#pragma once
// The headers of a bitmap file: the file header, the info header (the OS/2 core header, an OS/2 2.x
// header or one of the Windows headers), the bit-field masks and the palette, read and checked against
// each other and against the file's size before a single pixel is decoded.

#include <cstdint>
#include <istream>

#include "decoders/bitmap/BitmapLayout.h"

namespace decoders::bitmap {

// Reads the headers of the bitmap file of `fileSize` bytes from `in`. Throws PictureFileError with
// InvalidBitmapText when the file does not begin with "BM" or a header is unknown, damaged or truncated,
// and PictureTooLarge when the picture has more than `maxPixels` pixels.
Layout ReadLayout(std::istream& in, std::uint64_t fileSize, std::uint64_t maxPixels);

}  // namespace decoders::bitmap
