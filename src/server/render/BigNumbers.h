#pragma once
// The big numbers of the "num" widget: a digit 3 cells wide and 4 high (18 x 32 pixels), 10 a colon
// one cell wide, for clocks. The digits are seven bevelled segments 3 pixels thick with a pixel of
// light where two meet, as on a clock's display, which reads at a glance from across a room; each
// keeps a light margin of one pixel all round, so that digits side by side stay apart.

#include <cstdint>
#include <span>

namespace server {

inline constexpr int BigDigitCells = 3;
inline constexpr int BigColonCells = 1;
inline constexpr int BigNumberLines = 4;
inline constexpr int BigColon = 10;

// The columns of big number `number` (0 to 9, or BigColon), left to right, bit k of a column the k-th
// of the 32 rows from the top; empty for any other number.
std::span<const std::uint32_t> BigNumberColumns(int number);

}  // namespace server
