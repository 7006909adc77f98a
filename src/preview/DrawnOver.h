#pragma once
// A picture with opacity over a background, as the window's painter draws it, to the bit: the colour
// premultiplied by its opacity, the background's share added, each product of two bytes divided by 255
// as the painter divides it, (x + x / 256 + 128) / 256. The window paints the preview with its painter
// and reads it back with this, and lcdtool has no painter; a test holds the two equal for every opacity,
// colour and background byte.

#include <cstdint>
#include <span>

#include "decoders/StretchedPicture.h"
#include "picture/ColourValue.h"

namespace preview {

constexpr std::uint32_t ByteProduct(std::uint32_t value, std::uint32_t factor) {
    const std::uint32_t product = value * factor;
    return (product + (product >> 8) + 0x80) >> 8;
}

constexpr ColourValue DrawnOver(ColourValue colour, std::uint8_t opacity, ColourValue background) {
    if (opacity == 255) return colour;
    if (opacity == 0) return background;
    const std::uint32_t rest = 255U - opacity;
    auto channel = [&](int shift) {
        return ByteProduct((colour >> shift) & 0xFF, opacity) + ByteProduct((background >> shift) & 0xFF, rest);
    };
    return ColourOf(channel(0), channel(8), channel(16));
}

// `picture` (empty: none) over `background` into `pixels`, which must hold as many values as the
// picture has (else std::logic_error).
void DrawPictureOver(const decoders::StretchedPicture& picture, ColourValue background, std::span<ColourValue> pixels);

}  // namespace preview
