/*
 * Turns a page into its stretched copy in one pass over its blocks, top to bottom and left to
 * right. Two pixel grids are in play: the coded one, in which blocks are stored, and the shown
 * one, after the orientation is applied, in which the sampling is worked out; the jpeg helpers
 * convert between them. Nearest sampling goes from each target back to its coded pixel, while
 * averaging adds the rows of every block to an AreaAverage. The size limits are checked before
 * either path starts.
 */
#include "decoders/tiff/TiffReader.h"

#include <algorithm>
#include <vector>

#include "decoders/AreaSampling.h"
#include "decoders/DecodeStop.h"
#include "decoders/NearestSampling.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/tiff/TiffBlocks.h"
#include "decoders/tiff/TiffFile.h"

namespace decoders {
namespace {

using jpeg::Orientation;
using jpeg::Point;

// A target pixel and the coded pixel it shows.
struct Sample {
    std::uint32_t codedY;
    std::uint32_t codedX;
    std::size_t target;
    // Row first, so that the samples of one row of blocks lie next to each other once sorted; the
    // column only breaks ties.
    bool operator<(const Sample& other) const {
        return codedY != other.codedY ? codedY < other.codedY : codedX < other.codedX;
    }
};

StretchedPicture Nearest(tiff::TiffBlocks& blocks, std::uint64_t shownWidth, std::uint64_t shownHeight, int width,
                         int height) {
    const auto targets = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<Sample> samples;
    samples.reserve(targets);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const Point coded = jpeg::CodedPixel(
                blocks.Orientation(), {NearestSource(c, width, shownWidth), NearestSource(r, height, shownHeight)},
                blocks.Width(), blocks.Height());
            samples.push_back({static_cast<std::uint32_t>(coded.y), static_cast<std::uint32_t>(coded.x),
                               static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)});
        }
    }
    // Targets were listed in shown order, which on a turned page runs along coded columns; the
    // binary searches below need coded row order.
    std::sort(samples.begin(), samples.end());

    StretchedPicture picture;
    picture.colours.assign(targets, ColourBlack);
    const bool alpha = blocks.HasAlpha();
    picture.opacity.assign(alpha ? targets : 0, 255);
    // Only the blocks that hold a sample are decoded: a strip picture's rows that no target shows, a
    // tiled one's tiles.
    for (std::uint32_t y = 0; y < blocks.Height(); y += blocks.BlockHeight()) {
        // The last blocks may reach past the page: with 100 rows in blocks of 64, the second
        // starts at 64, min(64, 36) is 36 and yEnd is 100.
        const std::uint32_t yEnd = y + std::min(blocks.BlockHeight(), blocks.Height() - y);
        // Column 0 is the least, so this key finds the first sample in row y or later; the same
        // key for yEnd finds the range's end.
        const auto first = std::lower_bound(samples.begin(), samples.end(), Sample{y, 0, 0});
        const auto last = std::lower_bound(first, samples.end(), Sample{yEnd, 0, 0});
        if (first == last) continue;
        for (std::uint32_t x = 0; x < blocks.Width(); x += blocks.BlockWidth()) {
            const std::uint32_t xEnd = x + std::min(blocks.BlockWidth(), blocks.Width() - x);
            // Within the range columns are ordered only per row, so the samples have to be
            // searched one by one.
            const bool needed = std::any_of(first, last, [&](const Sample& s) { return s.codedX >= x && s.codedX < xEnd; });
            if (!needed) continue;
            StopDecodeIfRequested();
            const tiff::TiffBlock block = blocks.Read(x, y);
            for (auto s = first; s != last; ++s) {
                if (s->codedX < x || s->codedX >= xEnd) continue;
                const SourcePixel pixel = block.At(s->codedX - x, s->codedY - y);
                picture.colours[s->target] = pixel.colour;
                if (alpha) picture.opacity[s->target] = pixel.opacity;
            }
        }
    }
    return picture;
}

StretchedPicture Averaged(tiff::TiffBlocks& blocks, std::uint64_t shownWidth, std::uint64_t shownHeight, int width,
                          int height) {
    const bool alpha = blocks.HasAlpha();
    AreaAverage average(shownWidth, shownHeight, width, height, alpha);
    const Orientation orientation = blocks.Orientation();
    const std::uint64_t codedWidth = blocks.Width();
    const std::uint64_t codedHeight = blocks.Height();
    for (std::uint32_t y = 0; y < blocks.Height(); y += blocks.BlockHeight()) {
        for (std::uint32_t x = 0; x < blocks.Width(); x += blocks.BlockWidth()) {
            StopDecodeIfRequested();
            const tiff::TiffBlock block = blocks.Read(x, y);
            // Each coded row of the block is a line of the shown picture, a row or (turned) a column,
            // its pixels running forward or backward along it.
            for (std::uint32_t row = 0; row < block.height; ++row) {
                const Point start = jpeg::ShownPixel(orientation, {x, std::uint64_t{y} + row}, codedWidth, codedHeight);
                const Point end =
                    jpeg::ShownPixel(orientation, {std::uint64_t{x} + block.width - 1, std::uint64_t{y} + row}, codedWidth, codedHeight);
                // A block one pixel wide has start equal to end whichever way it runs, so there
                // the orientation decides: on a turned page it goes to AddColumn.
                const bool alongRow = start.y == end.y && (block.width > 1 || !jpeg::SwapsSides(orientation));
                const std::uint64_t from = alongRow ? std::min(start.x, end.x) : std::min(start.y, end.y);
                const bool backward = alongRow ? end.x < start.x : end.y < start.y;
                // Index 0 is the pixel at `from`, the smaller shown position. On a page 100 wide
                // mirrored left to right, a block of 10 at x 0 has start.x 99 and end.x 90: from
                // is 90, and i 0 takes column 9.
                auto pixelAt = [&](std::uint64_t i) {
                    const auto column = static_cast<std::uint32_t>(backward ? block.width - 1 - i : i);
                    return block.At(column, row);
                };
                if (alongRow) {
                    average.AddRow(start.y, from, 1, block.width, pixelAt);
                } else {
                    average.AddColumn(start.x, from, 1, block.width, pixelAt);
                }
            }
        }
    }
    return average.Result();
}

}  // namespace

StretchedPicture ReadTiffStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                   std::uint64_t maxPixels, StretchSampling sampling) {
    tiff::TiffFile file(in, fileSize);
    tiff::TiffBlocks blocks(file);
    const std::uint64_t codedWidth = blocks.Width();
    const std::uint64_t codedHeight = blocks.Height();
    // A quarter turn exchanges the sides: a page coded 300 x 200 is shown 200 x 300.
    const bool swaps = jpeg::SwapsSides(blocks.Orientation());
    const std::uint64_t shownWidth = swaps ? codedHeight : codedWidth;
    const std::uint64_t shownHeight = swaps ? codedWidth : codedHeight;
    // The row limit applies to the coded width, while the error names the size as shown. The
    // caller's maxPixels can lower the picture limit but not raise it.
    if (codedWidth > MaxRowPixels || MorePixelsThan(codedWidth, codedHeight, std::min(maxPixels, MaxPicturePixels))) {
        throw PictureTooLarge(shownWidth, shownHeight);
    }
    if (sampling == StretchSampling::Area) return Averaged(blocks, shownWidth, shownHeight, width, height);
    return Nearest(blocks, shownWidth, shownHeight, width, height);
}

}  // namespace decoders
