#pragma once
// Reads a WebP file (lossy, lossless, with or without alpha) straight into a small stretched copy of it,
// keeping only the copy's pixels: a lossy bitstream through libwebp's incremental decoder a piece at a
// time (WebpRows.h), a lossless one and a lossy one's opacity through our own decoder a row at a time
// (lossless/), each read from its chunk as the rows need it; a picture of 10000 x 10000 pixels needs a
// few megabytes. The pixels are libwebp's own, stretched as the other formats are. An animation shows
// its first frame on its canvas, the rest of the canvas transparent (its file is read whole).

#include <cstdint>
#include <istream>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace decoders {

// Reads the WebP file of `fileSize` bytes from `in` and returns it stretched to width x height (both
// positive) as `sampling` says (StretchSampling.h), with opacity (not premultiplied) when the file has
// alpha. Throws InvalidPicture when the file is no WebP, is damaged or ends early; PictureTooLarge,
// before decoding, when it has more pixels than `maxPixels` or MaxPicturePixels; DecodeStopped, between
// pieces of the file, once a stop has been requested (DecodeStop.h).
StretchedPicture ReadWebpStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                   std::uint64_t maxPixels, StretchSampling sampling = StretchSampling::Nearest);

}  // namespace decoders
