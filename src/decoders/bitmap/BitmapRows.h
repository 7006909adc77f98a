#pragma once
// The pixel data of an uncompressed or bit-field bitmap: rows of 1, 4, 8, 16, 24 or 32 bits per pixel,
// each padded to a multiple of 4 bytes. Only the rows and columns the stretched copy shows are read, or
// every pixel for the areas' means.

#include <cstdint>
#include <istream>
#include <vector>

#include "decoders/AreaSampling.h"
#include "decoders/bitmap/BitmapLayout.h"
#include "picture/ColourValue.h"

namespace decoders::bitmap {

// Fills `out` (sampling.columns.size() x sampling.rows.size(), from the top-left) from the file of
// `fileSize` bytes, and `opacity`, unless it is empty, with the pixels' alpha. Throws PictureFileError
// when the file ends before the last pixel; the padding of the last row may be missing.
void ReadUncompressed(std::istream& in, std::uint64_t fileSize, const Layout& layout, const Sampling& sampling,
                      std::vector<ColourValue>& out, std::vector<std::uint8_t>& opacity);

// Adds every pixel, with its opacity where the layout has one, to `average` (the layout's width x
// height). Throws as ReadUncompressed.
void AverageUncompressed(std::istream& in, std::uint64_t fileSize, const Layout& layout, AreaAverage& average);

}  // namespace decoders::bitmap
