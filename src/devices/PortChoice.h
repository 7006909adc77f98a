#pragma once
// Which devices answer at the parallel port, as chosen by the environment variable LCD_PORT:
//   unset or "auto"  /dev/parport0 if it exists, otherwise the simulator (with a note on stderr)
//   "ppdev:PATH"     a real port through Linux ppdev
//   "io:ADDRESS"     a real port's data register written directly (DirectIoPort.h); the base address
//                    of a port the kernel lists, decimal or hexadecimal with 0x (io:0x378)
//   "sim"            the emulated display, shown in the simulator window
//   "trace:FILE"     every port write appended to FILE as a raw byte
//   "vcd:FILE"       the port lines as a Value Change Dump in FILE, for a waveform viewer
// Several of the last five joined with '+' (ppdev:/dev/parport0+sim) all get every write, in the order
// given. A '+' always joins: a path cannot hold one. "auto" stands alone, "sim" comes at most once, and
// no path is named twice (two devices writing one file would spoil it, two claims of one port would
// wait for each other).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devices {

struct PortChoice {
    enum class Kind { Ppdev, DirectIo, Simulator, Trace, Vcd };
    struct Device {
        Kind kind;
        std::string path;           // the port or the file ("0x378" for io:); empty for the simulator
        std::uint16_t address = 0;  // io: only
        bool operator==(const Device&) const = default;
    };
    std::vector<Device> devices;  // at least one, in the order of LCD_PORT
    bool automatic = false;       // LCD_PORT left the choice to the program (unset or "auto")
};

inline constexpr const char* DefaultParport = "/dev/parport0";

// nullopt for a value that is none of the accepted forms. `value` may be null (unset).
std::optional<PortChoice> ParsePortChoice(const char* value, bool defaultParportExists);

// One line for stderr naming the bad value (its control characters escaped), what is wrong with it
// where that is more than an unknown form, and the accepted forms.
std::string PortChoiceError(const std::string& value);

// One line for stderr when the program chose the simulator because there is no /dev/parport0: a user
// who expected the real display learns why it stays dark and how to name a port. Empty for every other
// choice, and for the simulator that LCD_PORT=sim asked for.
std::string PortChoiceNotice(const PortChoice& choice);

}  // namespace devices
