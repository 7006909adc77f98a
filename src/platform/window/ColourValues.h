#pragma once
// Between Qt's pixels (0xAARRGGBB) and the system's colour values (red in bits 0 to 7, green 8 to 15,
// blue 16 to 23, top byte empty).

#include <QImage>

#include <cstdint>
#include <span>

namespace platform {

// Inline, so that the loops over whole pictures below compile to a few instructions per pixel.
inline std::uint32_t ColourValueOf(QRgb pixel) {
    return static_cast<std::uint32_t>(qRed(pixel)) | static_cast<std::uint32_t>(qGreen(pixel)) << 8 |
           static_cast<std::uint32_t>(qBlue(pixel)) << 16;
}

inline QRgb OpaquePixelOf(std::uint32_t colour) {
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// The image's pixels, row by row from the top-left, into `colours`, which must hold exactly as many
// values as the image has pixels (else std::logic_error); transparency is ignored.
void ColourValuesInto(const QImage& image, std::span<std::uint32_t> colours);
// An opaque width x height image of `colours`, given row by row from the top-left.
QImage ImageOf(std::span<const std::uint32_t> colours, int width, int height);

}  // namespace platform
