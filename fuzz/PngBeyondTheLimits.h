#pragma once
// What the PNG fuzzers expect of a file that a reader calls too large: that the picture of its IHDR,
// which libpng has read and checked by then, is beyond one of the decoders' limits: its row, its
// pixels, what its image data inflates to.

#include <cstddef>
#include <cstdint>
#include <string>

#include "decoders/PictureLimits.h"
#include "decoders/png/PngInflatedSize.h"

namespace fuzzing {

inline std::uint64_t Uint32At(const std::string& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

inline bool BeyondTheLimits(const std::string& bytes) {
    if (bytes.size() < 29) return false;
    const std::uint64_t width = Uint32At(bytes, 16), height = Uint32At(bytes, 20);
    const std::uint64_t depth = static_cast<unsigned char>(bytes[24]);
    const int colourType = static_cast<unsigned char>(bytes[25]);
    const std::uint64_t channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    return width > decoders::MaxRowPixels || decoders::MorePixelsThan(width, height, decoders::MaxPicturePixels) ||
           decoders::png::InflatedCost(width, height, depth * channels, bytes[28] != 0) >
               decoders::MaxPngInflatedBytes(decoders::MaxPicturePixels);
}

}  // namespace fuzzing
