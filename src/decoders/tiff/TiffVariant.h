#pragma once
// Why libtiff refuses a page: a valid variant that it does not decode (a depth, compression or
// photometric it lacks) is named for the user.

#include <tiffio.h>

namespace decoders::tiff {

// Throws UnsupportedPicture when the current page's compression, sample format or depth is one that
// libtiff does not decode; libtiff itself would open such a page and fail only on its first strip.
void CheckVariant(TIFF* tiff);

// Throws UnsupportedPicture naming the variant of the current page that libtiff's RGBA interface
// refused: its compression, sample format, depth, or else its photometric and samples.
[[noreturn]] void ThrowRefused(TIFF* tiff);

}  // namespace decoders::tiff
