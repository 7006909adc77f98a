#pragma once
// The controller's state after a trace, one "name value" line each: x, y, powerdown, mode, violations,
// databytes. Scripts grep these lines, so their names and order stay as they are.

#include <string>

#include "emulator/model/Pcd8544.h"

namespace lcdtool {

std::string StateText(const emulator::Pcd8544& display);

}  // namespace lcdtool
