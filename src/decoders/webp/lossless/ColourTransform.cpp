/*
 * Undoes the colour transform with signed factors kept for each block of the picture. The
 * constructor reads the block size and then the factors, which are themselves a small coded image
 * with one pixel a block. Undo then rebuilds one row in place and counts rows itself to find the
 * factors, so it must be called once a row, from the top.
 */
#include "decoders/webp/lossless/ColourTransform.h"

#include <algorithm>

#include "decoders/webp/lossless/CodedImage.h"

namespace decoders::webp {
namespace {

// With 5 fraction bits a factor of 32 means 1: factor 16 and channel 100 give 1600 >> 5 = 50. The
// shift rounds down, so -1 times 1 gives -1, not 0.
int Delta(std::int8_t factor, std::int8_t channel) { return (int{factor} * int{channel}) >> 5; }

// Rounds up so that a partial block at the edge counts: 10 pixels in blocks of 4 make 3 blocks.
int SubSampled(int size, int bits) { return (size + (1 << bits) - 1) >> bits; }

}  // namespace

ColourTransform::ColourTransform(LosslessBits& bits, int width, int height)
    : width_(width), blockBits_(static_cast<int>(bits.Read(3)) + 2), blockColumns_(SubSampled(width, blockBits_)) {
    const int blockRows = SubSampled(height, blockBits_);
    CodedImage image(bits, blockColumns_, blockRows, false);
    factors_.reserve(static_cast<std::size_t>(blockColumns_) * static_cast<std::size_t>(blockRows));
    for (int y = 0; y < blockRows; ++y) {
        const std::uint32_t* row = image.NextRow();
        for (int x = 0; x < blockColumns_; ++x) {
            // Blue holds green-to-red, green green-to-blue, red red-to-blue.
            factors_.push_back({static_cast<std::int8_t>(row[x] & 0xFF), static_cast<std::int8_t>((row[x] >> 8) & 0xFF),
                                static_cast<std::int8_t>((row[x] >> 16) & 0xFF)});
        }
    }
}

void ColourTransform::Undo(std::uint32_t* row) {
    const Factors* blocks = factors_.data() + static_cast<std::size_t>(y_ >> blockBits_) * blockColumns_;
    const int blockWidth = 1 << blockBits_;
    for (int x = 0; x < width_;) {
        const Factors f = blocks[x >> blockBits_];
        const int end = std::min(width_, x + blockWidth);
        for (; x < end; ++x) {
            const std::uint32_t pixel = row[x];
            const auto green = static_cast<std::int8_t>(pixel >> 8);
            const int red = (static_cast<int>((pixel >> 16) & 0xFF) + Delta(f.greenToRed, green)) & 0xFF;
            int blue = static_cast<int>(pixel & 0xFF) + Delta(f.greenToBlue, green);
            // Uses the red just restored, not the coded one, so red must be finished first.
            blue = (blue + Delta(f.redToBlue, static_cast<std::int8_t>(red))) & 0xFF;
            row[x] = (pixel & 0xFF00FF00U) | (static_cast<std::uint32_t>(red) << 16) | static_cast<std::uint32_t>(blue);
        }
    }
    ++y_;
}

}  // namespace decoders::webp
