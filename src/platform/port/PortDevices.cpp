#include "platform/port/PortDevices.h"

#include <vector>

#include "emulator/port/EmulatorPort.h"
#include "platform/port/JoinedPort.h"
#include "platform/port/PpdevPort.h"
#include "platform/port/TracePort.h"
#include "platform/port/VcdPort.h"

namespace platform {
namespace {

MadePortDevice MakeOne(const PortChoice::Device& choice) {
    switch (choice.kind) {
        case PortChoice::Kind::Ppdev: return {std::make_unique<PpdevPort>(choice.path)};
        case PortChoice::Kind::Trace: return {std::make_unique<TracePort>(choice.path)};
        case PortChoice::Kind::Vcd: return {std::make_unique<VcdPort>(choice.path)};
        case PortChoice::Kind::Simulator: {
            auto device = std::make_unique<emulator::EmulatorPort>();
            emulator::EmulatorPort* made = device.get();
            return {std::move(device), made};
        }
    }
    return {};
}

}  // namespace

MadePortDevice MakePortDevice(const PortChoice& choice) {
    if (choice.devices.size() == 1) return MakeOne(choice.devices.front());
    std::vector<std::unique_ptr<PortDevice>> devices;
    emulator::EmulatorPort* emulated = nullptr;
    for (const PortChoice::Device& device : choice.devices) {
        MadePortDevice made = MakeOne(device);
        if (made.emulator != nullptr) emulated = made.emulator;
        devices.push_back(std::move(made.device));
    }
    return {std::make_unique<JoinedPort>(std::move(devices)), emulated};
}

}  // namespace platform
