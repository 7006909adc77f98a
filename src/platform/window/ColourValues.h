#pragma once
// Between Qt's pixels (0xAARRGGBB) and the system's colour values.

#include <QImage>

#include <span>

#include "picture/ColourValue.h"

namespace platform {

// Inline, so that the loops over whole pictures below compile to a few instructions per pixel.
inline ColourValue ColourValueOf(QRgb pixel) {
    return ColourOf(static_cast<std::uint32_t>(qRed(pixel)), static_cast<std::uint32_t>(qGreen(pixel)),
                    static_cast<std::uint32_t>(qBlue(pixel)));
}

inline QRgb OpaquePixelOf(ColourValue colour) { return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

// The image's pixels, row by row from the top-left, into `colours`, which must hold exactly as many
// values as the image has pixels (else std::logic_error); transparency is ignored.
void ColourValuesInto(const QImage& image, std::span<ColourValue> colours);
// An opaque width x height image of `colours`, given row by row from the top-left.
QImage ImageOf(std::span<const ColourValue> colours, int width, int height);

}  // namespace platform
