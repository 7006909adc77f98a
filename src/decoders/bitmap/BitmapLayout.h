#pragma once
// What the headers of a bitmap file say about its pixel data, once they are checked (BitmapHeader.h),
// and which of its rows and columns the stretched copy shows. The pixel decoders (BitmapRows.h,
// BitmapRunLength.h) read the file by these two alone.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "decoders/NearestSampling.h"
#include "decoders/bitmap/BitmapBytes.h"
#include "picture/ColourValue.h"

namespace decoders::bitmap {

// The compression field of the info header.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitfields = 3;
constexpr std::uint32_t BiAlphaBitfields = 6;

// One colour channel of a bit-field pixel, widened or narrowed to 8 bits.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        bits_ = std::popcount(mask);
        if (std::countl_zero(mask) + bits_ + shift_ != 32) Invalid();  // the bits of a channel are adjacent
    }
    std::uint32_t Of(std::uint32_t pixel) const {
        if (bits_ == 0) return 0;
        const std::uint32_t value = (pixel & mask_) >> shift_;
        if (bits_ >= 8) return value >> (bits_ - 8);
        const std::uint32_t max = (1u << bits_) - 1;
        return (value * 255 + max / 2) / max;
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
};

struct Layout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = BiRgb;
    std::uint64_t pixelOffset = 0;
    std::vector<ColourValue> palette;
    std::array<Channel, 3> channels;  // red, green, blue; for 16 and 32 bits per pixel

    // An index beyond the palette shows black.
    ColourValue PaletteColour(std::uint32_t index) const {
        return index < palette.size() ? palette[index] : ColourBlack;
    }
};

// Where each target column and row looks in the source.
struct Sampling {
    std::vector<std::uint64_t> columns;
    std::vector<std::uint64_t> rows;  // counted from the top

    Sampling(const Layout& layout, int width, int height) {
        for (int c = 0; c < width; ++c) columns.push_back(NearestSource(c, width, layout.width));
        for (int r = 0; r < height; ++r) rows.push_back(NearestSource(r, height, layout.height));
    }
};

}  // namespace decoders::bitmap
