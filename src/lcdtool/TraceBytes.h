#pragma once
// A trace file (one raw byte per port write, as LCD_PORT=trace:FILE writes it) read whole.

#include <cstdint>
#include <string>
#include <vector>

namespace lcdtool {

// Throws std::runtime_error with one line naming the file and the reason when it cannot be read.
std::vector<std::uint8_t> ReadTrace(const std::string& path);

}  // namespace lcdtool
