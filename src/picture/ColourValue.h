#pragma once
// The system's colour value, in which every picture is held (the preview, the result image, what a
// decoder delivers): red in bits 0 to 7, green in bits 8 to 15, blue in bits 16 to 23. The top byte
// carries nothing; it is written as 0 and ignored when read.

#include <cstdint>

using ColourValue = std::uint32_t;

inline constexpr ColourValue ColourBlack = 0x000000;
inline constexpr ColourValue ColourWhite = 0xFFFFFF;

constexpr ColourValue ColourOf(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

constexpr int RedOf(ColourValue colour) { return static_cast<int>(colour & 0xFF); }
constexpr int GreenOf(ColourValue colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int BlueOf(ColourValue colour) { return static_cast<int>((colour >> 16) & 0xFF); }
