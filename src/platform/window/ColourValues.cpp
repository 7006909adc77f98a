/*
 * Converts between Qt's 32-bit pixels and colour values that keep red in the lowest byte, then
 * green, then blue. Whole pictures go through the two single-pixel conversions in row order from
 * the top-left, so a list made by ColourValuesOf fits ImageOf when the same width and height are
 * given.
 */
#include "platform/window/ColourValues.h"

namespace platform {

// The alpha byte is dropped: pixel 0xFF102030 becomes 0x00302010.
std::uint32_t ColourValueOf(QRgb pixel) {
    return static_cast<std::uint32_t>(qRed(pixel)) | static_cast<std::uint32_t>(qGreen(pixel)) << 8 |
           static_cast<std::uint32_t>(qBlue(pixel)) << 16;
}

// The reverse, with alpha set to 255; bits above the lowest 24 are ignored.
QRgb OpaquePixelOf(std::uint32_t colour) {
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

std::vector<std::uint32_t> ColourValuesOf(const QImage& image) {
    // Brings every source format to 32 bits per pixel, without which the lines could not be read
    // as QRgb below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> colours;
    colours.reserve(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) colours.push_back(ColourValueOf(line[x]));
    }
    return colours;
}

// `colours` must hold at least width * height values, since the index is not checked.
QImage ImageOf(std::span<const std::uint32_t> colours, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = OpaquePixelOf(colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(x)]);
        }
    }
    return image;
}

}  // namespace platform
