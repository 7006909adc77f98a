#pragma once
// Reads a TIFF file's first page straight into a small stretched copy of it, a strip or tile at a time
// through libtiff, without ever holding the whole picture: a picture of 10000 x 10000 pixels needs no
// more memory than one strip or tile of it (as libtiff writes them, 8 KB; Pillow 64 KB). Every photometric, depth and compression that libtiff
// decodes is read, opacity from an associated or unassociated alpha channel (not premultiplied, as a
// PNG's), and the orientation tag is applied as Qt's reader does with auto-transform on.

#include <cstdint>
#include <istream>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace decoders {

// Reads the TIFF file of `fileSize` bytes from `in` and returns its first page stretched to width x
// height as `sampling` says (StretchSampling.h), with opacity when the page has an alpha channel.
// Throws InvalidPicture when the file is no TIFF or is damaged, UnsupportedPicture when it is of a
// variant that libtiff does not decode, PictureTooLarge, before any pixel is decoded, when it is wider
// than MaxRowPixels or has more pixels than `maxPixels` or MaxPicturePixels (PictureLimits.h), or a
// strip or tile (decoded whole) of more than 256 MB as RGBA, and
// DecodeStopped when the program ends meanwhile.
StretchedPicture ReadTiffStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                   std::uint64_t maxPixels, StretchSampling sampling = StretchSampling::Nearest);

}  // namespace decoders
