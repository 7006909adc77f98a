#pragma once
// Between Qt's pixels (0xAARRGGBB) and the system's colour values (red in bits 0 to 7, green 8 to 15,
// blue 16 to 23, top byte empty).

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

std::uint32_t ColourValueOf(QRgb pixel);
QRgb OpaquePixelOf(std::uint32_t colour);

// The image's pixels, row by row from the top-left; transparency is ignored.
std::vector<std::uint32_t> ColourValuesOf(const QImage& image);
// An opaque width x height image of `colours`, given row by row from the top-left.
QImage ImageOf(std::span<const std::uint32_t> colours, int width, int height);

}  // namespace platform
