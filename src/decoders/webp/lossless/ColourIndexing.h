#pragma once
// The colour indexing transform undone: each pixel's green is an index into a palette of up to 256
// colours (an index past it is transparent black); with 16 colours or fewer several pixels share one
// coded pixel's green, 2, 4 or 8 of them, the first in the lowest bits. Holds the palette, 1 KB.

#include <array>
#include <cstdint>

#include "decoders/webp/lossless/LosslessBits.h"

namespace decoders::webp {

class ColourIndexing {
public:
    // Reads the palette, for a picture `width` pixels wide. Throws InvalidPicture.
    ColourIndexing(LosslessBits& bits, int width);

    // The coded rows' width: the picture's, divided by the pixels bundled in one.
    int CodedWidth() const { return (width_ + (1 << bundleBits_) - 1) >> bundleBits_; }
    // The row's width pixels from its CodedWidth() coded ones.
    void Undo(const std::uint32_t* coded, std::uint32_t* row) const;

private:
    int width_;
    int bundleBits_;  // log2 of the pixels in one coded pixel
    std::array<std::uint32_t, 256> palette_{};
};

}  // namespace decoders::webp
