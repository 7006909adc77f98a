#pragma once
// A whole frame as the controller holds it: its 504 RAM bytes bank by bank, each bank from column 0 to
// 83, a byte the 8 pixels of one column of one bank, bit 0 at the top (the layout of LcdLink.h). Index
// bank * 84 + column, which is also the order horizontal addressing writes them in: the byte after
// index i lands at i + 1, and after the last one the address returns to the first.

#include <array>
#include <cstdint>

#include "display/LcdLink.h"

inline constexpr int LcdFrameBytes = LcdColumns * LcdBanks;

using LcdFrame = std::array<std::uint8_t, LcdFrameBytes>;
