/*
 * Turns a list of chosen devices into one port device. The first step fills parallel lists of
 * kinds and devices, leaving a null slot for each trace or VCD file, and collects those files
 * separately. The second opens the files, fills the null slots in the same order and joins the
 * devices if there are several. CheckedPortDevices is moved from one step to the other, so it
 * serves for one call.
 */
#include "setup/PortDevices.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "devices/JoinedPort.h"
#include "devices/PpdevPort.h"
#include "devices/TraceFileOpen.h"
#include "devices/TracePort.h"
#include "devices/VcdPort.h"
#include "emulator/port/EmulatorPort.h"

namespace setup {
namespace {

using Kind = devices::PortChoice::Kind;

// A port that an io: device claims and a ppdev device names as well: the second claim would wait for
// the first, which this same program holds, and give up after its time limit on every write.
void RefuseSecondClaim(const devices::PortChoice::Device& direct, const std::string& node, const devices::PortChoice& choice) {
    std::error_code error;
    // Canonical paths make a symbolic link or another spelling of the same node compare equal;
    // with the error code given, a failed lookup does not throw a filesystem error.
    const std::filesystem::path claimed = std::filesystem::weakly_canonical(node, error);
    for (const devices::PortChoice::Device& other : choice.devices) {
        if (other.kind != Kind::Ppdev) continue;
        if (std::filesystem::weakly_canonical(other.path, error) == claimed) {
            throw std::runtime_error("io:" + direct.path + " and ppdev:" + other.path +
                                     " are the same port; name it once");
        }
    }
}

}  // namespace

CheckedPortDevices CheckPortDevices(const devices::PortChoice& choice, const devices::DirectIoPlaces& places) {
    CheckedPortDevices checked;
    for (const devices::PortChoice::Device& device : choice.devices) {
        checked.kinds.push_back(device.kind);
        // One slot for each kind, filled or not, so that an index means the same device in both
        // lists.
        std::unique_ptr<devices::PortDevice>& made = checked.devices.emplace_back();
        switch (device.kind) {
            case Kind::Ppdev: made = std::make_unique<devices::PpdevPort>(device.path); break;
            case Kind::DirectIo: {
                auto port = std::make_unique<devices::DirectIoPort>(device.address, places);
                // Gets the whole choice, not just the devices made so far, so a ppdev device later
                // in the list is found too.
                RefuseSecondClaim(device, port->Node(), choice);
                made = std::move(port);
                break;
            }
            case Kind::Trace: checked.files.emplace_back(device.path, devices::TracePort::FileKind); break;
            case Kind::Vcd: checked.files.emplace_back(device.path, devices::VcdPort::FileKind); break;
            case Kind::Simulator: {
                auto port = std::make_unique<emulator::EmulatorPort>();
                // A borrowed pointer: the device list owns the port, and moving the unique_ptr
                // leaves the object where it is.
                checked.emulator = port.get();
                made = std::move(port);
                break;
            }
        }
    }
    return checked;
}

MadePortDevice MakePortDevice(CheckedPortDevices checked) {
    devices::OpenTraceFiles(checked.files);
    // Advances only at file kinds: for Ppdev, Trace, Simulator, Vcd, the first file goes to
    // devices[1] and the second to devices[3].
    auto file = checked.files.begin();
    for (std::size_t i = 0; i < checked.kinds.size(); ++i) {
        if (checked.kinds[i] == Kind::Trace) checked.devices[i] = std::make_unique<devices::TracePort>(std::move(*file++));
        if (checked.kinds[i] == Kind::Vcd) checked.devices[i] = std::make_unique<devices::VcdPort>(std::move(*file++));
    }
    if (checked.devices.size() == 1) return {std::move(checked.devices.front()), checked.emulator};
    return {std::make_unique<devices::JoinedPort>(std::move(checked.devices)), checked.emulator};
}

MadePortDevice MakePortDevice(const devices::PortChoice& choice, const devices::DirectIoPlaces& places) {
    return MakePortDevice(CheckPortDevices(choice, places));
}

}  // namespace setup
