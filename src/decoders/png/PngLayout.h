#pragma once
// What a PNG file says about its pixels before the image data: the size and sample format from IHDR,
// the palette (PLTE) and the transparency chunk (tRNS) as libpng has read and checked them.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace decoders::png {

// The colour types of IHDR.
inline constexpr int Gray = 0;
inline constexpr int Rgb = 2;
inline constexpr int Palette = 3;
inline constexpr int GrayAlpha = 4;
inline constexpr int RgbAlpha = 6;

struct PngLayout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    int bitDepth = 8;    // bits per sample: 1, 2, 4, 8 or 16
    int colourType = Rgb;
    bool interlaced = false;  // Adam7
    std::vector<std::array<std::uint8_t, 3>> palette;  // red, green, blue
    std::vector<std::uint8_t> paletteOpacity;          // tRNS of a palette picture: for its first entries
    // tRNS of a gray (the gray three times) or RGB picture: the one sample value that is transparent,
    // as the file gives it, which may lie beyond the bit depth.
    std::optional<std::array<std::uint16_t, 3>> transparentSample;

    int Channels() const {
        switch (colourType) {
            case Rgb: return 3;
            case GrayAlpha: return 2;
            case RgbAlpha: return 4;
            default: return 1;
        }
    }
};

}  // namespace decoders::png
