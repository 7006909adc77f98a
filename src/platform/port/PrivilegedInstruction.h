#pragma once
// The error a port write raises when the operating system does not let the program reach the port.
// Its text is the one the user has always seen for it; the details, where the device knows them, name
// the device, the reason and what helps.

#include <string>
#include <utility>

#include "platform/runtime/DetailedError.h"

namespace platform {

class PrivilegedInstruction : public DetailedError {
public:
    explicit PrivilegedInstruction(std::string details = {})
        : DetailedError("Priviligierte Instruktion", std::move(details)) {}
};

}  // namespace platform
