#pragma once
// Black-and-white pictures whose pixels can only be read one after the other (PBM, XBM, a C array),
// stretched as every decoder stretches: each pixel is read once, and only those under a target pixel's
// centre are kept, or every one added to its area's mean, so neither the picture nor one of its rows is
// ever held whole.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoders/AreaSampling.h"
#include "decoders/DecodeStop.h"
#include "decoders/NearestSampling.h"
#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace decoders {

// The source pixel each of `targets` target pixels shows, in order (never decreasing).
inline std::vector<std::uint64_t> NearestSources(int targets, std::uint64_t sources) {
    std::vector<std::uint64_t> indices(static_cast<std::size_t>(targets));
    for (int t = 0; t < targets; ++t) indices[static_cast<std::size_t>(t)] = NearestSource(t, targets, sources);
    return indices;
}

// The sourceWidth x sourceHeight picture (both positive) stretched to width x height, opaque.
// `dark(x, y)` is called for every source pixel in row order from the top-left, and says whether it is
// black; it throws when the file ends early. Throws DecodeStopped when the program ends meanwhile.
template <typename Dark>
StretchedPicture SampleBilevel(std::uint64_t sourceWidth, std::uint64_t sourceHeight, int width, int height,
                               Dark&& dark) {
    const std::vector<std::uint64_t> columns = NearestSources(width, sourceWidth);
    const std::vector<std::uint64_t> rows = NearestSources(height, sourceHeight);
    const auto w = static_cast<std::size_t>(width);
    StretchedPicture picture;
    picture.colours.resize(w * static_cast<std::size_t>(height));
    std::size_t targetRow = 0;
    // Beyond the last row shown nothing is read.
    for (std::uint64_t y = 0; y < sourceHeight && targetRow < rows.size(); ++y) {
        StopDecodeIfRequested();
        const bool shown = rows[targetRow] == y;
        ColourValue* row = picture.colours.data() + targetRow * w;
        std::size_t column = 0;
        for (std::uint64_t x = 0; x < sourceWidth; ++x) {
            const bool black = dark(x, y);
            for (; shown && column < w && columns[column] == x; ++column) row[column] = black ? ColourBlack : ColourWhite;
        }
        if (!shown) continue;
        // A row that several target rows show (a picture stretched taller) is copied to each.
        for (++targetRow; targetRow < rows.size() && rows[targetRow] == y; ++targetRow) {
            std::copy(row, row + w, picture.colours.data() + targetRow * w);
        }
    }
    return picture;
}

// The same picture averaged (AreaSampling.h): every pixel is read, so its grays show.
template <typename Dark>
StretchedPicture AverageBilevel(std::uint64_t sourceWidth, std::uint64_t sourceHeight, int width, int height,
                                Dark&& dark) {
    AreaAverage average(sourceWidth, sourceHeight, width, height, false);
    for (std::uint64_t y = 0; y < sourceHeight; ++y) {
        StopDecodeIfRequested();
        average.AddRow(y, 0, 1, sourceWidth, [&](std::uint64_t x) {
            return SourcePixel{dark(x, y) ? ColourBlack : ColourWhite};
        });
    }
    return average.Result();
}

// SampleBilevel or AverageBilevel, as `sampling` says.
template <typename Dark>
StretchedPicture StretchBilevel(StretchSampling sampling, std::uint64_t sourceWidth, std::uint64_t sourceHeight,
                                int width, int height, Dark&& dark) {
    if (sampling == StretchSampling::Area) return AverageBilevel(sourceWidth, sourceHeight, width, height, dark);
    return SampleBilevel(sourceWidth, sourceHeight, width, height, dark);
}

}  // namespace decoders
