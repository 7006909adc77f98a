/*
 * Passes each call on to an owned list of devices and folds the outcomes into one: refusals are
 * collected during the loop and thrown after it, and the kept-bytes answers must all be true,
 * which an empty list satisfies.
 */
#include "devices/JoinedPort.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "devices/PrivilegedInstruction.h"

namespace devices {

JoinedPort::JoinedPort(std::vector<std::unique_ptr<PortDevice>> devices) : devices_(std::move(devices)) {}

void JoinedPort::Write(std::uint8_t value) {
    // Optional because a refusal may carry empty details: it must still be thrown, and an empty
    // string could not be told from no refusal.
    std::optional<std::string> refused;
    std::vector<PortRefusal> refusals;
    for (const auto& device : devices_) {
        try {
            device->Write(value);
        } catch (const PrivilegedInstruction& error) {
            if (refused) {
                *refused += '\n';
                *refused += error.Details();
            } else {
                refused = error.Details();
            }
            refusals.insert(refusals.end(), error.Refusals().begin(), error.Refusals().end());
        }
    }
    if (refused) throw PrivilegedInstruction(*refused, std::move(refusals));
}

void JoinedPort::Flush() {
    for (const auto& device : devices_) device->Flush();
}

bool JoinedPort::KeptEveryByte() const {
    return std::ranges::all_of(devices_, [](const auto& device) { return device->KeptEveryByte(); });
}

}  // namespace devices
