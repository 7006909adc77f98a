/*
 * Converts whole images between Qt's 32-bit pixels and flat, row-by-row arrays of colour values.
 * Each direction first brings the image to a 32-bit format, so that a row can be read as QRgb
 * values, then walks it line by line. An empty opacity array stands for "fully opaque" both when a
 * picture is made from an image and when an image is made from a picture, so the two conversions
 * fit together.
 */
#include "preview/qt/ColourValues.h"

#include <algorithm>
#include <stdexcept>

#include "preview/DrawnOver.h"

namespace preview {

void ColourValuesInto(const QImage& image, std::span<ColourValue> colours) {
    const auto width = static_cast<std::size_t>(image.width());
    const auto height = static_cast<std::size_t>(image.height());
    // Checked before anything is written, since the loop below runs by the image's size and not by
    // the span's. An image of 168 x 96 needs exactly 16128 values.
    if (colours.size() != width * height) throw std::logic_error("ColourValuesInto: size does not match");
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    ColourValue* to = colours.data();
    for (std::size_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < width; ++x) to[x] = ColourValueOf(line[x]);
        to += width;
    }
}

void DrawnOverInto(const QImage& image, ColourValue background, std::span<ColourValue> colours) {
    // Comes before the size check: with no image there is no size to compare, so the whole span is
    // filled, whatever its length.
    if (image.isNull()) {
        std::fill(colours.begin(), colours.end(), background);
        return;
    }
    // Without transparency the background cannot show, so the blending is skipped;
    // ColourValuesInto makes the size check for this case.
    if (!image.hasAlphaChannel()) {
        ColourValuesInto(image, colours);
        return;
    }
    const auto width = static_cast<std::size_t>(image.width());
    const auto height = static_cast<std::size_t>(image.height());
    if (colours.size() != width * height) throw std::logic_error("DrawnOverInto: size does not match");
    // ARGB32 is not premultiplied, so colour and opacity reach DrawnOver separately, the colour
    // not yet darkened by its opacity.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    ColourValue* to = colours.data();
    for (std::size_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < width; ++x) {
            to[x] = DrawnOver(ColourValueOf(line[x]), static_cast<std::uint8_t>(qAlpha(line[x])), background);
        }
        to += width;
    }
}

QImage ImageOf(std::span<const ColourValue> colours, std::span<const std::uint8_t> opacity, int width,
               int height) {
    const auto rowLength = static_cast<std::size_t>(width);
    const bool opaque = opacity.empty();
    // Opacity is all or nothing: either no values or one for each colour.
    const bool sizesMatch = colours.size() == rowLength * static_cast<std::size_t>(height) &&
                            (opaque || opacity.size() == colours.size());
    if (!sizesMatch) {
        throw std::logic_error("ImageOf: size does not match");
    }
    QImage image(width, height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    // Qt gives a null image for a size of zero or when the memory cannot be had; there are no bits
    // to write to then.
    if (image.isNull()) return image;
    // Taken once: every scanLine() of a writable image asks whether it must be copied first.
    uchar* bits = image.bits();
    const auto bytesPerLine = static_cast<std::size_t>(image.bytesPerLine());
    const ColourValue* from = colours.data();
    // Read and advanced only in the branch with opacity; for an opaque image the span behind it is
    // empty.
    const std::uint8_t* alpha = opacity.data();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(y) * bytesPerLine);
        if (opaque) {
            for (std::size_t x = 0; x < rowLength; ++x) line[x] = OpaquePixelOf(from[x]);
        } else {
            for (std::size_t x = 0; x < rowLength; ++x) line[x] = PixelOf(from[x], alpha[x]);
            alpha += rowLength;
        }
        from += rowLength;
    }
    return image;
}

QImage ImageOf(const decoders::StretchedPicture& picture, int width, int height) {
    // Tested first because an empty picture would fail the size check of the other ImageOf for any
    // real size.
    if (picture.colours.empty()) return {};
    return ImageOf(picture.colours, picture.opacity, width, height);
}

decoders::StretchedPicture PictureOf(const QImage& image) {
    decoders::StretchedPicture picture;
    if (image.isNull()) return picture;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const auto width = static_cast<std::size_t>(argb.width());
    // Asked of the original image, as the ARGB32 copy has an alpha channel in any case. Where it
    // is false, `opacity` stays empty and ImageOf makes an RGB32 image of the picture again.
    const bool withOpacity = image.hasAlphaChannel();
    picture.colours.resize(width * static_cast<std::size_t>(argb.height()));
    if (withOpacity) picture.opacity.resize(picture.colours.size());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        // Index of the row's first pixel: with a width of 168, pixel 5 of row 2 lands at 2 * 168 +
        // 5 = 341.
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            picture.colours[row + x] = ColourValueOf(line[x]);
            if (withOpacity) picture.opacity[row + x] = static_cast<std::uint8_t>(qAlpha(line[x]));
        }
    }
    return picture;
}

}  // namespace preview
