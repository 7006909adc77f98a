#pragma once
// The black-and-white conversion: each 2 x 2 block of the preview becomes one pixel of the result
// image, white when the block's mean gray value is above the threshold, black otherwise.

#include <cstdint>

#include "picture/ResultImage.h"

// Position of the threshold scroll bar (0 top, 100 bottom) minus 50 plus 127: 77 to 177, 127 in the
// middle.
inline constexpr int ThresholdOffset = 77;

int Threshold(int scrollPosition);

// (red + green + blue) div 3.
int GrayValue(ColourValue colour);

// The 84 x 48 gray values the conversion decides on: each the mean of its 2 x 2 block, as below.
using BlockMeans = std::array<std::uint8_t, ResultWidth * ResultHeight>;
void BlockMeansOf(const PreviewPixels& preview, BlockMeans& means);

// The block mean is the sum of the four gray values shifted right by 2 (rounded down); only a mean
// strictly above `threshold` gives white.
void ConvertToMonochrome(const PreviewPixels& preview, int threshold, ResultPixels& result);
