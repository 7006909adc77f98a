#pragma once
// Reads a frame written as a C array (.c, .h): the controller's 504 RAM bytes, bank by bank from the
// top, 84 columns each from the left, bit 0 the top row of its bank, a set bit dark; the picture it
// gives is that frame's 84 x 48 pixels, black where a bit is set.
//
// The bytes are the first 504 numbers of the first initialiser, between the first { after the first =
// (comments left out) and its }, separated by commas: decimal, octal or hexadecimal as C writes them,
// each 0 to 255. What follows them is not read.

#include <cstdint>
#include <istream>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace decoders {

// The number of bytes of a frame, and the pixels they hold.
inline constexpr int CArrayFrameBytes = 504;
inline constexpr int CArrayFrameWidth = 84;
inline constexpr int CArrayFrameHeight = 48;

// Reads the C array from `in` and returns its frame stretched to width x height as `sampling` says
// (StretchSampling.h). Throws InvalidPicture when there is no initialiser, it ends before 504 numbers,
// or holds anything but numbers 0 to 255 and commas. `fileSize` and `maxPixels` are not needed: a
// frame is always 84 x 48.
StretchedPicture ReadCArrayStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                     std::uint64_t maxPixels, StretchSampling sampling = StretchSampling::Nearest);

}  // namespace decoders
