#pragma once
// Makes the device a PortChoice names.

#include <memory>

#include "platform/port/PortChoice.h"
#include "platform/port/PortIo.h"

namespace platform {

// Throws std::runtime_error when the device cannot be made (a trace file that cannot be created).
// A ppdev device is only opened by its first write, so it is always made.
std::unique_ptr<PortDevice> MakePortDevice(const PortChoice& choice);

}  // namespace platform
