#pragma once
// The two questions the program answers on its command line, before any window or display is needed:
// --help and --version. Every other argument is Qt's.

#include <optional>
#include <string>

namespace platform {

// The text to print on standard output for `Project1 --help` or `Project1 --version` (the one
// argument), and nothing for any other command line, which starts the program.
std::optional<std::string> CommandLineAnswer(int argc, const char* const* argv);

}  // namespace platform
