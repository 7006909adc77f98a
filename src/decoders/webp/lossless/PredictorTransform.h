#pragma once
// The predictor transform undone, a row at a time: each pixel was coded as its difference from a
// prediction out of its left, top-left, top and top-right neighbours, by one of 14 modes chosen for
// each block of the picture (as libwebp, the mode is the block's green value's low 4 bits, and modes
// 14 and 15 predict as mode 0). The first row predicts from the left, the first column from the top;
// the last column's top-right neighbour is the first pixel of its own row.
//
// Holds the modes at 4 bits a block (at most 1/32 byte a pixel, with blocks of 4 x 4: 3.1 MB for
// 10000 x 10000) and the row above.

#include <cstdint>
#include <vector>

#include "decoders/webp/lossless/LosslessBits.h"

namespace decoders::webp {

class PredictorTransform {
public:
    // Reads the transform's data (block size and modes) for a width x height picture. Throws
    // InvalidPicture.
    PredictorTransform(LosslessBits& bits, int width, int height);

    // Undoes the transform on the next row (rows in order from the top), in place: width pixels.
    void Undo(std::uint32_t* row);
    std::size_t HeldBytes() const { return modes_.capacity() + above_.capacity() * 4; }

private:
    int Mode(int blockColumn) const;

    int width_;
    int blockBits_;
    int blockColumns_;
    std::vector<std::uint8_t> modes_;     // two blocks a byte, the first in the low half
    std::vector<std::uint32_t> above_;    // the row above, and one more pixel: the current row's first
    int y_ = 0;
};

}  // namespace decoders::webp
