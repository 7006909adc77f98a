/*
 * Builds the port device for a parsed choice and hands back, beside the owning pointer, a plain
 * pointer to the emulated display if one was made. A single device is returned as it is; otherwise
 * the devices are collected in their given order and moved into one JoinedPort. On the way, each
 * directly driven port is compared with the ppdev devices of the same choice.
 */
#include "platform/port/PortDevices.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/port/EmulatorPort.h"
#include "platform/port/DirectIoPort.h"
#include "platform/port/JoinedPort.h"
#include "platform/port/PpdevPort.h"
#include "platform/port/TracePort.h"
#include "platform/port/VcdPort.h"

namespace platform {
namespace {

MadePortDevice MakeOne(const PortChoice::Device& choice) {
    switch (choice.kind) {
        case PortChoice::Kind::Ppdev: return {std::make_unique<PpdevPort>(choice.path)};
        case PortChoice::Kind::DirectIo: return {std::make_unique<DirectIoPort>(choice.address)};
        case PortChoice::Kind::Trace: return {std::make_unique<TracePort>(choice.path)};
        case PortChoice::Kind::Vcd: return {std::make_unique<VcdPort>(choice.path)};
        case PortChoice::Kind::Simulator: {
            auto device = std::make_unique<emulator::EmulatorPort>();
            // Taken before the move below empties the unique_ptr; it does not own the port and is
            // valid only while the device lives.
            emulator::EmulatorPort* made = device.get();
            return {std::move(device), made};
        }
    }
    return {};
}

// A port that an io: device claims and a ppdev device names as well: the second claim would wait for
// the first, which this same program holds, and give up after its time limit on every write.
void RefuseSecondClaim(const PortChoice::Device& direct, const std::string& node, const PortChoice& choice) {
    std::error_code error;
    // Compared in canonical form, so that a symbolic link or a detour such as /dev/../dev/parport0
    // still counts as the same node.
    const std::filesystem::path claimed = std::filesystem::weakly_canonical(node, error);
    for (const PortChoice::Device& other : choice.devices) {
        if (other.kind != PortChoice::Kind::Ppdev) continue;
        if (std::filesystem::weakly_canonical(other.path, error) == claimed) {
            throw std::runtime_error("io:" + direct.path + " and ppdev:" + other.path +
                                     " are the same port; name it once");
        }
    }
}

}  // namespace

MadePortDevice MakePortDevice(const PortChoice& choice) {
    if (choice.devices.size() == 1) return MakeOne(choice.devices.front());
    std::vector<std::unique_ptr<PortDevice>> devices;
    emulator::EmulatorPort* emulated = nullptr;
    for (const PortChoice::Device& device : choice.devices) {
        MadePortDevice made = MakeOne(device);
        if (made.emulator != nullptr) emulated = made.emulator;
        if (device.kind == PortChoice::Kind::DirectIo) {
            // This has to come before the push_back, which moves the device away. The whole choice
            // is searched, so a ppdev device is found whether it is listed before or after this
            // one.
            RefuseSecondClaim(device, static_cast<const DirectIoPort&>(*made.device).Node(), choice);
        }
        devices.push_back(std::move(made.device));
    }
    return {std::make_unique<JoinedPort>(std::move(devices)), emulated};
}

}  // namespace platform
