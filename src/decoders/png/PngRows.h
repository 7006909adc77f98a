#pragma once
// The image data of a PNG file, read row by row, keeping only the pixels that the stretched copy shows:
// memory for a few rows whatever the picture's height. An interlaced picture's passes are read as the
// reduced pictures they are, and each of their pixels that the copy shows is put where it belongs in
// the whole picture; no pass is held, so the result is that of a full decode without its memory. The
// averaged copy (AreaSampling.h) takes every pixel of every row the same way.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "decoders/StretchedPicture.h"
#include "decoders/png/PngFile.h"
#include "decoders/png/PngLayout.h"
#include "decoders/png/PngPixels.h"

namespace decoders::png {

// Reads every row of `file` and fills `picture` with its width x height stretched copy (NearestSource),
// opacity included where `pixels` has transparency. Throws InvalidPicture.
void ReadSampledRows(PngFile& file, const PngLayout& layout, const PngPixels& pixels, int width, int height,
                     StretchedPicture& picture);

// Where a grid of samples of the picture takes a pixel from: `put(row, column, pixel)` for grid row
// `row` and column `column`, once for each.
using SampledPixel = std::function<void(std::size_t row, std::size_t column, const Pixel& pixel)>;

// Reads every row of `file` and hands `put` the pixels of a grid whose columns show the picture's
// columns `columns` and whose rows show its rows `rows` (ascending). Throws InvalidPicture.
void ReadSampledPixels(PngFile& file, const PngLayout& layout, const PngPixels& pixels,
                       std::span<const std::uint64_t> columns, std::span<const std::uint64_t> rows,
                       const SampledPixel& put);

// Reads every row of `file` and returns its width x height averaged copy, opacity included where
// `pixels` has transparency. Throws InvalidPicture.
StretchedPicture AverageRows(PngFile& file, const PngLayout& layout, const PngPixels& pixels, int width, int height);

}  // namespace decoders::png
