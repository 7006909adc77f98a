#pragma once
// The pixel data of an RLE8 or RLE4 bitmap: runs of one colour, pixels given one by one, and moves to the
// end of the line, the end of the picture or a point further right and up. The data is read from start
// to end in blocks; only the pixels the stretched copy shows are stored, or every one added to its
// area's mean.

#include <cstdint>
#include <istream>
#include <vector>

#include "decoders/AreaSampling.h"
#include "decoders/bitmap/BitmapLayout.h"
#include "picture/ColourValue.h"

namespace decoders::bitmap {

// Fills `out` (sampling.columns.size() x sampling.rows.size(), from the top-left) from the file of
// `fileSize` bytes. The data may end without the end-of-bitmap mark once the last row is full; throws
// PictureFileError when it ends sooner.
void ReadRunLength(std::istream& in, std::uint64_t fileSize, const Layout& layout, const Sampling& sampling,
                   std::vector<ColourValue>& out);

// Adds every pixel of the picture to `average` (the layout's width x height), a run in one step; the
// pixels the data skips are left out, for the caller to count as colour 0. Throws as ReadRunLength.
void AverageRunLength(std::istream& in, std::uint64_t fileSize, const Layout& layout, AreaAverage& average);

}  // namespace decoders::bitmap
