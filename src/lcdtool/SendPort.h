#pragma once
// The port that lcdtool's sending commands write to: the devices LCD_PORT names, as Project1 takes
// them (unset or "auto": /dev/parport0), joined with + as in Project1, except the simulator, which
// needs Project1's window. And the display's contrast by LCD_VOP and LCD_BIAS, which the start-up sends.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "devices/PortChoice.h"
#include "devices/PortIo.h"

namespace lcdtool {

// A setting lcdtool does not take: one line for stderr; nothing has been written.
class UnusableSetting final : public std::runtime_error {
public:
    UnusableSetting(const std::string& line, int status) : std::runtime_error(line), status_(status) {}
    // 2 for a value that is wrong (bad, the simulator, or a device that cannot be made); 1 when LCD_PORT
    // is left to lcdtool and there is no port.
    int Status() const { return status_; }

private:
    int status_;
};

// The devices LCD_PORT names. Throws setup::BadStartSetting for a value that is not understood,
// UnusableSetting for one lcdtool does not take.
devices::PortChoice SendingChoice();

// The lines a command begins from when it goes on from the last one: RES and SCE high, the clock high
// as after every byte, D/C and the data line low. Where the last command left them otherwise, the first
// write changes only lines that the display ignores while SCE is high (a display that --exit left in
// reset leaves it, and needs init).
inline constexpr std::uint8_t IdleLines = 0xF9;

// Installs the devices at the parallel port for its lifetime, the lines at IdleLines.
class SendPort {
public:
    // Throws UnusableSetting (status 2) when a device cannot be made (a trace file that cannot be
    // created, an io: address that is no port's); every file is then as it was.
    explicit SendPort(const devices::PortChoice& choice);
    ~SendPort();
    SendPort(const SendPort&) = delete;
    SendPort& operator=(const SendPort&) = delete;

    // Writes out what the devices hold so far, for a command that runs on.
    void Flush();
    // Writes out what the devices hold; false when one of them lost a byte (it has said so on stderr).
    bool Finish();

private:
    std::unique_ptr<devices::PortDevice> device_;
};

}  // namespace lcdtool
