#pragma once
// The filters of a lossy picture's alpha plane undone, a row at a time, as libwebp undoes them: each
// value was coded as its difference from a prediction, modulo 256. Horizontal predicts from the left,
// vertical from above, gradient left + above - above-left (clamped to 0..255); the first row of all
// three predicts from the left, the first pixel of a row from the one above it, the very first from 0.

#include <cstdint>

namespace decoders::webp {

enum class AlphaFilter { None = 0, Horizontal = 1, Vertical = 2, Gradient = 3 };

// The row of `width` values from its filtered ones `in`, given the row above (null for the first).
void Unfilter(AlphaFilter filter, const std::uint8_t* above, const std::uint8_t* in, std::uint8_t* out, int width);

}  // namespace decoders::webp
