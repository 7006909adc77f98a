#pragma once
// The colour transform undone, a row at a time: red and blue were decorrelated from green (and blue
// from red) by three signed factors in 3.5 fixed point, chosen for each block of the picture. Holds
// the factors at 3 bytes a block (at most 3/16 byte a pixel, with blocks of 4 x 4: 18.75 MB for
// 10000 x 10000, where encoders choose blocks of 16 x 16 and more, 1.2 MB).

#include <cstdint>
#include <vector>

#include "decoders/webp/lossless/LosslessBits.h"

namespace decoders::webp {

class ColourTransform {
public:
    // Reads the transform's data (block size and factors) for a width x height picture. Throws
    // InvalidPicture.
    ColourTransform(LosslessBits& bits, int width, int height);

    // Undoes the transform on the next row (rows in order from the top), in place: width pixels.
    void Undo(std::uint32_t* row);
    std::size_t HeldBytes() const { return factors_.capacity() * sizeof(Factors); }

private:
    struct Factors {
        std::int8_t greenToRed;
        std::int8_t greenToBlue;
        std::int8_t redToBlue;
    };

    int width_;
    int blockBits_;
    int blockColumns_;
    std::vector<Factors> factors_;
    int y_ = 0;
};

// The subtract-green transform undone: green added back to red and blue.
inline void AddGreen(std::uint32_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = row[x];
        const std::uint32_t green = (pixel >> 8) & 0xFF;
        const std::uint32_t redBlue = ((pixel & 0x00FF00FFU) + ((green << 16) | green)) & 0x00FF00FFU;
        row[x] = (pixel & 0xFF00FF00U) | redBlue;
    }
}

}  // namespace decoders::webp
