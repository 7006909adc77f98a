#pragma once
// Reads a PNG file straight into a small stretched copy of it, row by row through libpng, without ever
// holding the whole picture: a picture of 10000 x 10000 pixels needs no more memory than a few of its
// rows. Every colour type and bit depth, tRNS and interlacing are understood, and the pixels are those
// that Qt's PNG reader gives; gAMA, cHRM, sRGB and iCCP change nothing, as in Qt.

#include <cstdint>
#include <istream>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace decoders {

// Reads the PNG file of `fileSize` bytes from `in` and returns it stretched to width x height as
// `sampling` says (StretchSampling.h), with opacity when the file has transparency (an alpha channel
// or tRNS). Throws InvalidPicture when the file is no PNG, is damaged or ends early, and
// PictureTooLarge, before any row is decoded, when it is wider than MaxRowPixels, has more pixels than
// `maxPixels` or MaxPicturePixels, or its image data inflates to more than
// MaxPngInflatedBytes(maxPixels) (PictureLimits.h). Throws DecodeStopped when the program ends
// meanwhile.
StretchedPicture ReadPngStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                  std::uint64_t maxPixels, StretchSampling sampling = StretchSampling::Nearest);

}  // namespace decoders
