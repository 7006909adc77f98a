#include "platform/port/PortDevices.h"

#include "emulator/port/EmulatorPort.h"
#include "platform/port/PpdevPort.h"
#include "platform/port/TracePort.h"

namespace platform {

MadePortDevice MakePortDevice(const PortChoice& choice) {
    switch (choice.kind) {
        case PortChoice::Kind::Ppdev: return {std::make_unique<PpdevPort>(choice.path)};
        case PortChoice::Kind::Trace: return {std::make_unique<TracePort>(choice.path)};
        case PortChoice::Kind::Simulator: {
            auto device = std::make_unique<emulator::EmulatorPort>();
            emulator::EmulatorPort* made = device.get();
            return {std::move(device), made};
        }
    }
    return {};
}

}  // namespace platform
