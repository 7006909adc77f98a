#pragma once
// A model of the display module: a PCD8544 controller with its 84 x 48 panel, fed with the port's line
// image one byte at a time, decoded edge by edge as the controller's serial interface does.
//
// Line roles in the byte (as wired): bit 0 SCLK, bit 1 SDIN, bit 2 D/C, bit 3 SCE (active low),
// bit 4 RES (active low). Bits 5 to 7 are not connected.

#include <array>
#include <cstdint>

namespace emulator {

class Pcd8544 {
public:
    static constexpr int Columns = 84;
    static constexpr int Banks = 6;
    static constexpr int Rows = Banks * 8;
    static constexpr int RamSize = Columns * Banks;

    enum class DisplayMode : std::uint8_t { Blank, Normal, AllOn, Inverse };

    Pcd8544();

    // Takes the next byte put on the port lines.
    void Feed(std::uint8_t lines);
    void Feed(const std::uint8_t* lines, std::size_t count);

    // Display RAM, index bank * 84 + column.
    const std::array<std::uint8_t, RamSize>& Ram() const { return ram_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    bool PowerDown() const { return powerDown_; }
    bool VerticalAddressing() const { return vertical_; }
    bool ExtendedInstructions() const { return extended_; }
    DisplayMode Mode() const { return mode_; }
    int Vop() const { return vop_; }
    int Bias() const { return bias_; }
    int TemperatureCoefficient() const { return temperature_; }
    // Set X above 83 or set Y above 5: commands the data sheet leaves undefined; each is counted and
    // otherwise ignored.
    int ProtocolViolations() const { return violations_; }
    // Counts of what the interface took: complete bytes and data bytes written to RAM.
    std::uint64_t BytesReceived() const { return bytes_; }
    std::uint64_t DataBytesReceived() const { return dataBytes_; }

    // What the panel shows: true for a dark pixel. x 0..83, y 0..47.
    bool PixelDark(int x, int y) const;

    // Grows whenever something happened that can change the picture; a viewer repaints when it differs
    // from the value it last painted.
    std::uint64_t Changes() const { return changes_; }

private:
    void Reset();
    void Execute(std::uint8_t byte, bool data);
    void Command(std::uint8_t byte);
    void WriteData(std::uint8_t byte);

    std::array<std::uint8_t, RamSize> ram_{};
    std::uint8_t previous_ = 0;
    std::uint8_t shift_ = 0;
    int bitCount_ = 0;
    int x_ = 0;
    int y_ = 0;
    bool powerDown_ = true;
    bool vertical_ = false;
    bool extended_ = false;
    DisplayMode mode_ = DisplayMode::Blank;
    int vop_ = 0;
    int bias_ = 0;
    int temperature_ = 0;
    int violations_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint64_t dataBytes_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace emulator
