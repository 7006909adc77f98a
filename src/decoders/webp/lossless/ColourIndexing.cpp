/*
 * Reads a palette from the stream as a one-row coded image, then swaps each index in a coded row's
 * green for its colour, unpacking several pixels from one coded pixel when the palette is small.
 */
#include "decoders/webp/lossless/ColourIndexing.h"

#include "decoders/webp/lossless/CodedImage.h"
#include "decoders/webp/lossless/PixelArithmetic.h"

namespace decoders::webp {

ColourIndexing::ColourIndexing(LosslessBits& bits, int width) : width_(width) {
    const int colours = static_cast<int>(bits.Read(8)) + 1;
    // An index takes 8 >> bundleBits_ bits: 12 colours need 4 bits, so two pixels share one green
    // byte; 3 colours need 2 bits and four pixels share it.
    bundleBits_ = colours > 16 ? 0 : colours > 4 ? 1 : colours > 2 ? 2 : 3;
    CodedImage image(bits, colours, 1, false);
    const std::uint32_t* entries = image.NextRow();
    // Each colour is coded as its difference from the one before.
    palette_[0] = entries[0];
    for (int i = 1; i < colours; ++i) palette_[static_cast<std::size_t>(i)] = AddPixels(entries[i], palette_[static_cast<std::size_t>(i - 1)]);
}

void ColourIndexing::Undo(const std::uint32_t* coded, std::uint32_t* row) const {
    if (bundleBits_ == 0) {
        for (int x = 0; x < width_; ++x) row[x] = palette_[(coded[x] >> 8) & 0xFF];
        return;
    }
    const int indexBits = 8 >> bundleBits_;
    const std::uint32_t indexMask = (1U << indexBits) - 1;
    const int perCoded = 1 << bundleBits_;
    for (int x = 0; x < width_;) {
        std::uint32_t indexes = (coded[x >> bundleBits_] >> 8) & 0xFF;
        // The last coded pixel of a row may be partly used, hence the second test.
        for (int i = 0; i < perCoded && x < width_; ++i, ++x) {
            row[x] = palette_[indexes & indexMask];
            indexes >>= indexBits;
        }
    }
}

}  // namespace decoders::webp
