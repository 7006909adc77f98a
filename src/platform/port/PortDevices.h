#pragma once
// Makes the device a PortChoice names: the one device, or several joined into one (JoinedPort.h).

#include <memory>

#include "platform/port/PortChoice.h"
#include "platform/port/PortIo.h"

namespace emulator {
class EmulatorPort;
}

namespace platform {

struct MadePortDevice {
    std::unique_ptr<PortDevice> device;
    // The emulated display when it is the device or one of the joined ones, so that the program can
    // show that display; null otherwise.
    emulator::EmulatorPort* emulator = nullptr;
};

// Throws std::runtime_error when a device cannot be made (a trace file that cannot be created).
// A ppdev device is only opened by its first write, so it is always made.
MadePortDevice MakePortDevice(const PortChoice& choice);

}  // namespace platform
