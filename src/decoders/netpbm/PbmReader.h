#pragma once
// Reads a PBM file (netpbm's bitmap, .pbm) straight into a small stretched copy of it, a pixel at a
// time: neither the picture nor a row of it is held. Understood: the plain format (P1, a character 0 or
// 1 a pixel) and the raw one (P4, rows of bits padded to whole bytes, the most significant bit the
// leftmost pixel); 1 is black. Comments (# to the end of the line) may stand wherever blanks may. Only
// the first picture of a file is read.

#include <cstdint>
#include <istream>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace decoders {

// Reads the PBM file of `fileSize` bytes from `in` and returns it stretched to width x height as
// `sampling` says (StretchSampling.h). Throws InvalidPicture when the file is no PBM, is damaged or ends
// early (a size of 0, a pixel other than 0 or 1), and PictureTooLarge, before any pixel is read, when it
// claims more than `maxPixels` pixels. Throws DecodeStopped when the program ends meanwhile.
StretchedPicture ReadPbmStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                  std::uint64_t maxPixels, StretchSampling sampling = StretchSampling::Nearest);

}  // namespace decoders
