#pragma once
// What lcdtool's commands share in reading their arguments: a wrong one is named in one line, followed
// by the command's usage (exit status 2).

#include <cstddef>
#include <string>
#include <vector>

namespace lcdtool {

// Thrown for arguments that do not fit the command. `line` says which and why, without the program's
// name ("--scale 65: must be 1 to 64"); the caller shows it, escaped for the terminal, and the usage.
struct BadArguments {
    std::string line;
};

// `text`, the value of `option`, as a number from `low` to `high` (0 <= low <= high), written as the
// settings LCD_VOP and LCD_BIAS take one: decimal, or hexadecimal with 0x; no sign, no blank, nothing
// after it. Throws BadArguments for anything else, saying whether it is no number or out of range.
int Number(const std::string& option, const std::string& text, int low, int high);

// Whether args[i] is `option`, which takes a value; throws BadArguments when it is the last argument.
bool IsValued(const std::vector<std::string>& args, std::size_t i, const char* option);

// For an argument `command` does not take: an unknown option, or one more than it takes.
[[noreturn]] void Refuse(const char* command, const std::string& argument);

// For a value of `option` that is none of `choices` ("none, floyd-steinberg, atkinson or bayer4").
[[noreturn]] void RefuseChoice(const char* option, const std::string& value, const char* choices);

}  // namespace lcdtool
