#pragma once
// Reads a JPEG file (JFIF or EXIF) straight into a small stretched copy of it, through libjpeg-turbo,
// without ever holding the whole picture: only the rows the copy shows are decoded to pixels, the others
// are skipped, and of each row only the columns it shows are kept; an averaged copy decodes every row,
// reduced in the inverse DCT. A camera's photo of 108 megapixels thus needs a few rows of memory. (A
// progressive file is the exception: JpegSize.h.)
//
// The result is the one Qt's own reader gives, stretched the same way, pixel for pixel: the same
// library with the same settings, the EXIF orientation applied as QImageReader does with auto-transform,
// CMYK turned to RGB by the same rule, and a damaged file treated alike: data that libjpeg can work
// around (a file cut short in its pixels, a corrupt stretch of them) still gives the picture, with what
// is missing left gray.

#include <cstdint>
#include <istream>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace decoders {

// Reads the JPEG file of `fileSize` bytes from `in` and returns it stretched to width x height (both
// positive) as `sampling` says (StretchSampling.h), turned upright as its EXIF orientation says; the
// result has no opacity. Averaged, it is the mean of libjpeg's scaled decode (JpegReduction.h), not of
// the full one. Throws
// InvalidPicture when the file is not a JPEG libjpeg can decode, and PictureTooLarge, before decoding
// any pixel, when the picture as shown has more than `maxPixels` (at most MaxPicturePixels) pixels or
// more than libjpeg takes; TooManyScans, before decoding the scan that is one too many, when a
// component is in more scans than JpegScans.h allows; DecodeStopped, within an iMCU row or an output
// row, once a stop has been requested (DecodeStop.h).
StretchedPicture ReadJpegStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                   std::uint64_t maxPixels, StretchSampling sampling = StretchSampling::Nearest);

}  // namespace decoders
