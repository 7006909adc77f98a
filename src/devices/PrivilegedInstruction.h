#pragma once
// The error a port write raises when the operating system does not let the program reach the port.
// Its text is the one the user has always seen for it; the details, where the device knows them, name
// the device, the reason and what helps.

#include <string>
#include <utility>

#include "runtime/DetailedError.h"

namespace devices {

class PrivilegedInstruction : public runtime::DetailedError {
public:
    explicit PrivilegedInstruction(std::string details = {})
        : runtime::DetailedError("Priviligierte Instruktion", std::move(details)) {}
};

}  // namespace devices
