#pragma once
// The module's inputs as they are wired to the port's data lines: one bit of the port byte each. The
// model reads the wire from these alone, never from the system's own port-line code, so that a fault
// there shows up in the model.

#include <cstdint>

namespace emulator::lines {

inline constexpr std::uint8_t Sclk = 0x01;  // D0: serial clock, SDIN taken on the rising edge
inline constexpr std::uint8_t Sdin = 0x02;  // D1: serial data, most significant bit first
inline constexpr std::uint8_t Dc = 0x04;    // D2: high for display data, low for a command
inline constexpr std::uint8_t Sce = 0x08;   // D3: chip enable, active low
inline constexpr std::uint8_t Res = 0x10;   // D4: reset, active low

}  // namespace emulator::lines
