#pragma once
// The image data of a PNG file, read row by row, keeping only the pixels that the stretched copy shows:
// memory for a few rows whatever the picture's height. An interlaced picture's passes are read as the
// reduced pictures they are, and each of their pixels that the copy shows is put where it belongs in
// the whole picture; no pass is held, so the result is that of a full decode without its memory.

#include "decoders/StretchedPicture.h"
#include "decoders/png/PngFile.h"
#include "decoders/png/PngLayout.h"
#include "decoders/png/PngPixels.h"

namespace decoders::png {

// Reads every row of `file` and fills `picture` with its width x height stretched copy (NearestSource),
// opacity included where `pixels` has transparency. Throws InvalidPicture.
void ReadSampledRows(PngFile& file, const PngLayout& layout, const PngPixels& pixels, int width, int height,
                     StretchedPicture& picture);

}  // namespace decoders::png
