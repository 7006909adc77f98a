#pragma once
// Pictures as the system sees them: grids of colour values, row by row from the top-left pixel.
//
// A colour value holds red in bits 0 to 7, green in bits 8 to 15 and blue in bits 16 to 23; the top byte
// carries nothing. The preview is the loaded picture as shown stretched, 168 x 96; the result image is
// the black-and-white picture, one pixel per display pixel, 84 x 48.

#include <array>
#include <cstdint>

#include "display/LcdLink.h"

using ColourValue = std::uint32_t;

inline constexpr ColourValue ColourBlack = 0x000000;
inline constexpr ColourValue ColourWhite = 0xFFFFFF;

inline constexpr int PreviewWidth = 2 * LcdColumns;  // 168: one 2 x 2 block per display pixel
inline constexpr int PreviewHeight = 2 * LcdRows;    // 96
inline constexpr int ResultWidth = LcdColumns;
inline constexpr int ResultHeight = LcdRows;

using PreviewPixels = std::array<ColourValue, PreviewWidth * PreviewHeight>;
using ResultPixels = std::array<ColourValue, ResultWidth * ResultHeight>;

// What the result image holds before the first conversion.
ResultPixels WhiteResultImage();
