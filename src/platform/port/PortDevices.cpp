#include "platform/port/PortDevices.h"

#include "platform/port/EmulatorPort.h"
#include "platform/port/PpdevPort.h"
#include "platform/port/TracePort.h"

namespace platform {

std::unique_ptr<PortDevice> MakePortDevice(const PortChoice& choice) {
    switch (choice.kind) {
        case PortChoice::Kind::Ppdev: return std::make_unique<PpdevPort>(choice.path);
        case PortChoice::Kind::Trace: return std::make_unique<TracePort>(choice.path);
        case PortChoice::Kind::Simulator: return std::make_unique<EmulatorPort>();
    }
    return nullptr;
}

}  // namespace platform
