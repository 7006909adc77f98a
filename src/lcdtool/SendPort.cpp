#include "lcdtool/SendPort.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "platform/port/ContrastSettings.h"
#include "platform/port/EscapedForMessage.h"
#include "platform/port/PortDevices.h"

namespace lcdtool {

platform::PortChoice SendingChoice(const char* setting) {
    const auto choice = platform::ParsePortChoice(setting, access(platform::DefaultParport, F_OK) == 0);
    if (!choice) throw UnusableSetting(platform::PortChoiceError(setting), 2);
    const bool simulator = std::ranges::any_of(
        choice->devices, [](const auto& device) { return device.kind == platform::PortChoice::Kind::Simulator; });
    if (!simulator) return *choice;
    constexpr const char* instead =
        "; look at a picture with lcdtool picture FILE --png OUT, or write a trace with LCD_PORT=trace:FILE and look"
        " at it with lcdtool show";
    if (choice->automatic) {
        throw UnusableSetting(std::string("lcdtool: ") + platform::DefaultParport +
                                  " not found; name the display's port with LCD_PORT=ppdev:PATH" + instead,
                              1);
    }
    throw UnusableSetting("lcdtool: LCD_PORT=\"" + platform::EscapedForMessage(setting) +
                              "\": lcdtool has no window to show the simulator in" + instead,
                          2);
}

void TakeContrastSettings(const char* vop, const char* bias) {
    const auto contrast = platform::ParseContrastSettings(vop, bias);
    if (!contrast) throw UnusableSetting(platform::ContrastSettingsError(vop, bias), 2);
    if (contrast->vop) LcdVop = *contrast->vop;
    if (contrast->bias) LcdBias = *contrast->bias;
}

namespace {

std::unique_ptr<platform::PortDevice> MadeDevice(const platform::PortChoice& choice) {
    try {
        return platform::MakePortDevice(choice).device;
    } catch (const std::runtime_error& error) {
        // Refused as Project1 refuses it, with the same status: a device that cannot be made is a setting
        // that cannot be taken, and nothing has been written.
        throw UnusableSetting("lcdtool: " + platform::EscapedForMessage(error.what()), 2);
    }
}

}  // namespace

SendPort::SendPort(const platform::PortChoice& choice) : device_(MadeDevice(choice)) {
    platform::InstallPortDevice(LptDataPort, device_.get());
    PortImage = IdleLines;
}

SendPort::~SendPort() { platform::InstallPortDevice(LptDataPort, nullptr); }

bool SendPort::Finish() {
    device_->Flush();
    return device_->KeptEveryByte();
}

}  // namespace lcdtool
