#pragma once
// Between Qt's pixels (0xAARRGGBB) and the system's colour values.

#include <QImage>

#include <span>

#include "decoders/StretchedPicture.h"
#include "picture/ColourValue.h"

namespace preview {

// Inline, so that the loops over whole pictures below compile to a few instructions per pixel.
inline ColourValue ColourValueOf(QRgb pixel) {
    return ColourOf(static_cast<std::uint32_t>(qRed(pixel)), static_cast<std::uint32_t>(qGreen(pixel)),
                    static_cast<std::uint32_t>(qBlue(pixel)));
}

inline QRgb OpaquePixelOf(ColourValue colour) { return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

inline QRgb PixelOf(ColourValue colour, std::uint8_t opacity) {
    return qRgba(RedOf(colour), GreenOf(colour), BlueOf(colour), opacity);
}

// The image's pixels, row by row from the top-left, into `colours`, which must hold exactly as many
// values as the image has pixels (else std::logic_error); transparency is ignored.
void ColourValuesInto(const QImage& image, std::span<ColourValue> colours);
// A width x height image of `colours`, given row by row from the top-left: opaque where `opacity` is
// empty, else with each pixel's opacity from it (one value a pixel, 255 opaque).
QImage ImageOf(std::span<const ColourValue> colours, std::span<const std::uint8_t> opacity, int width,
               int height);
inline QImage ImageOf(std::span<const ColourValue> colours, int width, int height) {
    return ImageOf(colours, {}, width, height);
}
// The image (null: none) over `background`, as the painter draws it (../DrawnOver.h), into `colours`,
// which must hold exactly as many values as the image has pixels (else std::logic_error).
void DrawnOverInto(const QImage& image, ColourValue background, std::span<ColourValue> colours);
// The picture as an image (null for an empty picture), and back: with opacity where the image has an
// alpha channel.
QImage ImageOf(const decoders::StretchedPicture& picture, int width, int height);
decoders::StretchedPicture PictureOf(const QImage& image);

}  // namespace preview
