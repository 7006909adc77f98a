#pragma once
// What lcdtool's commands share in reading their arguments: a wrong one shows the usage (exit status 2).

#include <string>

namespace lcdtool {

// Thrown for arguments that do not fit the command; the caller shows the usage.
struct BadArguments {};

// `text` as a number from `low` to `high` (0 <= low <= high), written as the settings LCD_VOP and
// LCD_BIAS take one: decimal, or hexadecimal with 0x; no sign, no blank, nothing after it. Throws
// BadArguments for anything else.
int Number(const std::string& text, int low, int high);

}  // namespace lcdtool
