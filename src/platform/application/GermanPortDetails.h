#pragma once
// The details of "Priviligierte Instruktion" as the German window shows them: for each device that
// refused, the device, the step, the kernel's reason and what helps, worded from what the device
// reported as data. stderr keeps the devices' own English line.

#include <string>
#include <vector>

#include "devices/PortRefusal.h"

namespace platform {

// One line for each refusal, in their order.
std::string GermanPortDetails(const std::vector<devices::PortRefusal>& refusals);

}  // namespace platform
