#pragma once
// Which device answers at the parallel port, as chosen by the environment variable LCD_PORT:
//   unset or "auto"  /dev/parport0 if it exists, otherwise the simulator
//   "ppdev:PATH"     a real port through Linux ppdev
//   "sim"            the emulated display, shown in the simulator window
//   "trace:FILE"     every port write appended to FILE as a raw byte

#include <optional>
#include <string>

namespace platform {

struct PortChoice {
    enum class Kind { Ppdev, Simulator, Trace };
    Kind kind;
    std::string path;  // the device or the trace file; empty for the simulator
};

inline constexpr const char* DefaultParport = "/dev/parport0";

// nullopt for a value that is none of the accepted forms. `value` may be null (unset).
std::optional<PortChoice> ParsePortChoice(const char* value, bool defaultParportExists);

// One line for stderr naming the bad value and the accepted forms.
std::string PortChoiceError(const std::string& value);

}  // namespace platform
