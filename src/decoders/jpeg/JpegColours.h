#pragma once
// The colour of one pixel of a decoded row, in each of the colour spaces libjpeg hands out, as Qt's JPEG
// reader makes them: gray as equal channels, RGB as it is, and CMYK (from CMYK or YCCK files, stored
// inverted as Adobe's programs write them: 255 is no ink) as each of C, M, Y times K over 255.

#include <cstdint>

#include "decoders/jpeg/JpegLibrary.h"
#include "picture/ColourValue.h"

namespace decoders::jpeg {

enum class RowColours : std::uint8_t { Gray, Rgb, Cmyk };

inline ColourValue ColourAt(RowColours colours, const JSAMPLE* row, std::uint32_t column) {
    switch (colours) {
        case RowColours::Gray: {
            const std::uint32_t gray = row[column];
            return ColourOf(gray, gray, gray);
        }
        case RowColours::Rgb: {
            const JSAMPLE* pixel = row + 3 * static_cast<std::size_t>(column);
            return ColourOf(pixel[0], pixel[1], pixel[2]);
        }
        case RowColours::Cmyk: {
            const JSAMPLE* pixel = row + 4 * static_cast<std::size_t>(column);
            const std::uint32_t k = pixel[3];
            return ColourOf(k * pixel[0] / 255, k * pixel[1] / 255, k * pixel[2] / 255);
        }
    }
    return ColourBlack;
}

}  // namespace decoders::jpeg
