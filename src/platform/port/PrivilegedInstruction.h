#pragma once
// The error a port write raises when the operating system does not let the program reach the port.
// Its text is the one the user has always seen for it.

#include <stdexcept>

namespace platform {

class PrivilegedInstruction : public std::runtime_error {
public:
    PrivilegedInstruction() : std::runtime_error("Priviligierte Instruktion") {}
};

}  // namespace platform
