#pragma once
// What a PNG's image data inflates to: each row's filter byte and samples, for an interlaced picture
// the rows of each pass, reduced. libpng must inflate and unfilter all of it to reach IEND, whichever
// rows the stretched copy shows, so this and not the pixel count is what a PNG's decode costs; each
// row is counted PngRowCharge bytes larger for what libpng and zlib spend on it whatever its length.

#include <cstdint>
#include <span>

#include "decoders/PictureLimits.h"
#include "decoders/png/PngInterlace.h"

namespace decoders::png {

// The cost of a picture of width x height pixels (width at most MaxRowPixels) of `bitsPerPixel` bits
// each, in bytes; no overflow below 2^31 rows.
constexpr std::uint64_t InflatedCost(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel,
                                     bool interlaced) {
    const std::span<const Pass> passes = interlaced ? std::span<const Pass>(Adam7) : std::span(&WholePicture, 1);
    std::uint64_t cost = 0;
    for (const Pass& pass : passes) {
        const std::uint64_t columns = pass.Columns(width);
        if (columns == 0) continue;  // libpng skips an empty pass, rows and all
        cost += pass.Rows(height) * ((columns * bitsPerPixel + 7) / 8 + 1 + PngRowCharge);
    }
    return cost;
}

}  // namespace decoders::png
