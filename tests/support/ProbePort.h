#pragma once
// A port device for tests: records every byte written and feeds it to an emulated display, so a test
// can check both the exact port sequence and what the display shows. Installed at the parallel port
// for its lifetime.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "devices/PortIo.h"
#include "display/PortLines.h"
#include "emulator/model/Pcd8544.h"

namespace testing_support {

class ProbePort final : public devices::PortDevice {
public:
    ProbePort() { devices::InstallPortDevice(LptDataPort, this); }
    ~ProbePort() override { devices::InstallPortDevice(LptDataPort, nullptr); }
    ProbePort(const ProbePort&) = delete;
    ProbePort& operator=(const ProbePort&) = delete;

    void Write(std::uint8_t value) override {
        if (refuse_) ThrowRefused(refusal_);
        bytes_.push_back(value);
        display_.Feed(value);
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    void ClearBytes() { bytes_.clear(); }
    const emulator::Pcd8544& Display() const { return display_; }

    // While refusing, every write raises the port error, as a port without access does, with `details`
    // (the reason and the hint, as a real device gives them) or none.
    void Refuse(bool refuse, std::string details = {}) {
        refuse_ = refuse;
        refusal_ = std::move(details);
    }

private:
    [[noreturn]] static void ThrowRefused(const std::string& details);

    std::vector<std::uint8_t> bytes_;
    emulator::Pcd8544 display_;
    bool refuse_ = false;
    std::string refusal_;
};

// The display's visible pixels as 48 lines of 84 characters, '#' dark and '.' light.
std::string Screen(const emulator::Pcd8544& display);

// The port bytes that send one byte `b` as a command (dc = false) or as data, starting from the idle
// line image `idle` (SCE high, clock high after a previous byte). Returns the 27 bytes and updates idle.
std::vector<std::uint8_t> FramedByte(std::uint8_t& idle, bool dc, std::uint8_t b);

}  // namespace testing_support
