/*
 * Chooses the devices for a sending command and connects them to the parallel port. SendingChoice
 * reads the setting and turns down what cannot be used here; a SendPort built from its result
 * makes the device, installs it and takes it out again when destroyed. Finish should be called
 * before that, as only it reports lost bytes.
 */
#include "lcdtool/SendPort.h"

#include <algorithm>
#include <stdexcept>

#include "display/PortLines.h"
#include "runtime/EscapedForMessage.h"
#include "setup/PortDevices.h"
#include "setup/StartSettings.h"

namespace lcdtool {

devices::PortChoice SendingChoice() {
    const setup::PortSetting setting = setup::ReadPortSetting();
    const devices::PortChoice& choice = setting.choice;
    // One simulator among several joined devices is enough to refuse the whole setting.
    const bool simulator = std::ranges::any_of(
        choice.devices, [](const auto& device) { return device.kind == devices::PortChoice::Kind::Simulator; });
    if (!simulator) return choice;
    constexpr const char* instead =
        "; look at a picture with lcdtool picture FILE --png OUT, or write a trace with LCD_PORT=trace:FILE and look"
        " at it with lcdtool show";
    // With an automatic choice the user gave no device to complain about, so the message names the
    // default port as not found, with status 1 instead of 2.
    if (choice.automatic) {
        throw UnusableSetting(std::string("lcdtool: ") + devices::DefaultParport +
                                  " not found; name the display's port with LCD_PORT=ppdev:PATH" + instead,
                              1);
    }
    throw UnusableSetting("lcdtool: LCD_PORT=\"" + runtime::EscapedForMessage(setting.value) +
                              "\": lcdtool has no window to show the simulator in" + instead,
                          2);
}

namespace {

std::unique_ptr<devices::PortDevice> MadeDevice(const devices::PortChoice& choice) {
    try {
        return setup::MakePortDevice(choice).device;
    } catch (const std::runtime_error& error) {
        // Refused as Project1 refuses it, with the same status: a device that cannot be made is a setting
        // that cannot be taken, and nothing has been written.
        throw UnusableSetting("lcdtool: " + runtime::EscapedForMessage(error.what()), 2);
    }
}

}  // namespace

// The device is made before anything is installed: if that throws, the port's installed device is
// untouched and the destructor does not run.
SendPort::SendPort(const devices::PortChoice& choice) : device_(MadeDevice(choice)) {
    devices::InstallPortDevice(LptDataPort, device_.get());
    PortImage = IdleLines;
}

// Uninstalls in the destructor's body, before the member device_ is destroyed, so the port is not
// left pointing at a dead device.
SendPort::~SendPort() { devices::InstallPortDevice(LptDataPort, nullptr); }

void SendPort::Flush() { device_->Flush(); }

bool SendPort::Finish() {
    device_->Flush();
    return device_->KeptEveryByte();
}

}  // namespace lcdtool
