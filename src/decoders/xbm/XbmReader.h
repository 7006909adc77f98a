#pragma once
// Reads an X bitmap (.xbm), the C source that X11 writes for a bitmap, straight into a small stretched
// copy of it, a pixel at a time: neither the picture nor a row of it is held.
//
//   #define NAME_width 84
//   #define NAME_height 48
//   static unsigned char NAME_bits[] = { 0x00, 0x01, ... };
//
// Rows from the top, each padded to whole bytes, the least significant bit the leftmost pixel, 1 black.
// Other #defines (the hot spot) are passed over; the older X10 form with 16-bit values (short) is not
// read.

#include <cstdint>
#include <istream>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace decoders {

// Reads the XBM file of `fileSize` bytes from `in` and returns it stretched to width x height as
// `sampling` says (StretchSampling.h). Throws InvalidPicture when the width or the height is missing or
// 0, the array is not of char, it ends before its last row or holds anything but numbers 0 to 255 and
// commas, and PictureTooLarge, before any pixel is read, when it claims more than `maxPixels` pixels.
// Throws DecodeStopped when the program ends meanwhile.
StretchedPicture ReadXbmStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                  std::uint64_t maxPixels, StretchSampling sampling = StretchSampling::Nearest);

}  // namespace decoders
