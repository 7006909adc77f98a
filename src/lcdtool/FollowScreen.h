#pragma once
// `lcdtool show --follow`: the display of a trace that is still being written (a server's, a window's
// run with LCD_PORT=trace:FILE), drawn in the terminal and drawn again as the trace grows, until the
// user interrupts it. Two pixel rows a character, in half blocks: 84 columns by 24 lines.

#include <string>

#include "emulator/model/Pcd8544.h"

namespace lcdtool {

// The display as 24 lines of 84 half-block characters (UTF-8), each ending in a line feed.
std::string HalfBlockText(const emulator::Pcd8544& display);

// Follows `trace` until the process is interrupted; throws std::runtime_error when a read fails.
[[noreturn]] void FollowTrace(const std::string& trace);

}  // namespace lcdtool
