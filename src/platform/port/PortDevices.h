#pragma once
// Makes the device a PortChoice names.

#include <memory>

#include "platform/port/PortChoice.h"
#include "platform/port/PortIo.h"

namespace emulator {
class EmulatorPort;
}

namespace platform {

struct MadePortDevice {
    std::unique_ptr<PortDevice> device;
    // The same device when it is the emulated display, so that the program can show that display;
    // null for the other devices.
    emulator::EmulatorPort* emulator = nullptr;
};

// Throws std::runtime_error when the device cannot be made (a trace file that cannot be created).
// A ppdev device is only opened by its first write, so it is always made.
MadePortDevice MakePortDevice(const PortChoice& choice);

}  // namespace platform
