#pragma once
// The error a port write raises when the operating system does not let the program reach the port.
// Its text is the one the user has always seen for it; the details, where the device knows them, name
// the device, the reason and what helps, in English; the refusals say the same as data, one for each
// device that refused, for a window that words them in German.

#include <string>
#include <utility>
#include <vector>

#include "devices/PortRefusal.h"
#include "runtime/DetailedError.h"

namespace devices {

class PrivilegedInstruction : public runtime::DetailedError {
public:
    explicit PrivilegedInstruction(std::string details = {}, std::vector<PortRefusal> refusals = {})
        : runtime::DetailedError("Priviligierte Instruktion", std::move(details)), refusals_(std::move(refusals)) {}

    // Empty when the device said nothing beyond the details.
    const std::vector<PortRefusal>& Refusals() const noexcept { return refusals_; }

private:
    std::vector<PortRefusal> refusals_;
};

}  // namespace devices
