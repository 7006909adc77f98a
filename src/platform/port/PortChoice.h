#pragma once
// Which device answers at the parallel port, as chosen by the environment variable LCD_PORT:
//   unset or "auto"  /dev/parport0 if it exists, otherwise the simulator (with a note on stderr)
//   "ppdev:PATH"     a real port through Linux ppdev
//   "sim"            the emulated display, shown in the simulator window
//   "trace:FILE"     every port write appended to FILE as a raw byte

#include <optional>
#include <string>

namespace platform {

struct PortChoice {
    enum class Kind { Ppdev, Simulator, Trace };
    Kind kind;
    std::string path;        // the device or the trace file; empty for the simulator
    bool automatic = false;  // LCD_PORT left the choice to the program (unset or "auto")
};

inline constexpr const char* DefaultParport = "/dev/parport0";

// nullopt for a value that is none of the accepted forms. `value` may be null (unset).
std::optional<PortChoice> ParsePortChoice(const char* value, bool defaultParportExists);

// One line for stderr naming the bad value (its control characters escaped) and the accepted forms.
std::string PortChoiceError(const std::string& value);

// One line for stderr when the program chose the simulator because there is no /dev/parport0: a user
// who expected the real display learns why it stays dark and how to name a port. Empty for every other
// choice, and for the simulator that LCD_PORT=sim asked for.
std::string PortChoiceNotice(const PortChoice& choice);

}  // namespace platform
