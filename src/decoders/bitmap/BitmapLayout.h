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

// The compression field of the info header. The OS/2 2.x header uses 0, 1 and 2 alike; its 3 is
// Huffman 1D and its 4 RLE24, neither of which this reader decodes.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitfields = 3;
constexpr std::uint32_t BiJpeg = 4;  // a whole JPEG or PNG file in place of the pixels, for printers
constexpr std::uint32_t BiPng = 5;
constexpr std::uint32_t BiAlphaBitfields = 6;

// One channel of a bit-field pixel, scaled to 8 bits by one rule for every width from 1 to 32 bits:
// value * 255 / max, rounded to the nearest (there are no ties, max being odd). So the full value is
// always 255, a channel of 8 bits is taken as it is, and a wider one is not cut to its top 8 bits.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        const int bits = std::popcount(mask);
        if (std::countl_zero(mask) + bits + shift_ != 32) Invalid();  // the bits of a channel are adjacent
        max_ = (std::uint64_t{1} << bits) - 1;
    }
    // A mask of 0: the channel is not in the pixel.
    bool Present() const { return mask_ != 0; }
    std::uint32_t Of(std::uint32_t pixel) const {
        if (mask_ == 0) return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        if (max_ == 0xFF) return static_cast<std::uint32_t>(value);
        return static_cast<std::uint32_t>((value * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    std::uint64_t max_ = 0;  // the channel's largest value
};

struct Layout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = BiRgb;
    std::uint64_t pixelOffset = 0;
    std::vector<ColourValue> palette;
    // Red, green, blue and alpha, for 16 and 32 bits per pixel. Alpha is present only for bit fields
    // whose header names an alpha mask other than 0.
    std::array<Channel, 4> channels;

    bool HasOpacity() const { return channels[3].Present(); }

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
