#pragma once
// Pictures as the system sees them: grids of colour values, row by row from the top-left pixel.
// The preview is the loaded picture as shown stretched, 168 x 96; the result image is
// the black-and-white picture, one pixel per display pixel, 84 x 48.

#include <array>

#include "display/LcdLink.h"
#include "picture/ColourValue.h"

inline constexpr int PreviewWidth = 2 * LcdColumns;  // 168: one 2 x 2 block per display pixel
inline constexpr int PreviewHeight = 2 * LcdRows;    // 96
inline constexpr int ResultWidth = LcdColumns;
inline constexpr int ResultHeight = LcdRows;

using PreviewPixels = std::array<ColourValue, PreviewWidth * PreviewHeight>;
using ResultPixels = std::array<ColourValue, ResultWidth * ResultHeight>;

// What the result image holds before the first conversion.
ResultPixels WhiteResultImage();
