/*
 * Makes the small copy of a PNG from its rows, either by picking single pixels or by averaging
 * them all. Both ways walk the passes in file order, a picture that is not interlaced counting as
 * one pass, and translate between a pass's own rows and columns and those of the whole picture.
 * Rows can only be taken forwards, so each pass must be read or skipped to its end before the next
 * begins. ReadSampledRows works out which source pixels the copy needs and leaves the reading to
 * ReadSampledPixels.
 */
#include "decoders/png/PngRows.h"

#include <algorithm>
#include <vector>

#include "decoders/AreaSampling.h"
#include "decoders/NearestSampling.h"
#include "decoders/png/PngInterlace.h"

namespace decoders::png {
namespace {

// A grid column that a pass holds: which it is, and which pixel of the pass's rows it shows.
struct PassColumn {
    std::size_t target;
    std::uint64_t pixel;
};

}  // namespace

void ReadSampledPixels(PngFile& file, const PngLayout& layout, const PngPixels& pixels,
                       std::span<const std::uint64_t> columns, std::span<const std::uint64_t> rows,
                       const SampledPixel& put) {
    std::vector<unsigned char> row(file.RowBytes());
    const std::span<const Pass> passes = layout.interlaced ? std::span<const Pass>(Adam7) : std::span(&WholePicture, 1);
    std::vector<PassColumn> passColumns;
    for (const Pass& pass : passes) {
        const std::uint64_t passRows = pass.Rows(layout.height);
        if (pass.Columns(layout.width) == 0 || passRows == 0) continue;  // libpng skips an empty pass
        passColumns.clear();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Worked out once for each pass, as it is the same for all its rows. In a pass that
            // starts at column 4 with step 8, picture column 12 is pixel (12 - 4) / 8 = 1.
            if (pass.HoldsColumn(columns[c])) passColumns.push_back({c, (columns[c] - pass.columnStart) / pass.columnStep});
        }
        // The grid's rows ascend, so the pass's rows that they show come in order: skip up to the next
        // one, read it, and hand it to every grid row that shows it.
        std::uint64_t y = 0;  // the pass's next row in the file
        // A pass that holds none of the wanted columns reads nothing here; the SkipRows after the
        // loop passes over it whole.
        for (auto first = rows.begin(); first != rows.end() && !passColumns.empty();) {
            // An enlarged copy shows a source row several times: with rows 0, 0, 1 the first group
            // is grid rows 0 and 1, served by a single read.
            const auto last = std::upper_bound(first, rows.end(), *first);
            const std::uint64_t source = *first;
            const auto targets = first;
            first = last;
            // Another pass holds this row. `first` has already moved on, so the loop still
            // advances.
            if (source < pass.rowStart || (source - pass.rowStart) % pass.rowStep != 0) continue;
            const std::uint64_t passRow = (source - pass.rowStart) / pass.rowStep;
            // Each group's source row is greater than the last, so passRow is at least y; rows out
            // of order would make this unsigned difference wrap round.
            file.SkipRows(passRow - y);
            file.ReadRow(row.data());
            y = passRow + 1;
            for (const PassColumn& column : passColumns) {
                const Pixel pixel = pixels.At(row.data(), column.pixel);
                for (auto r = targets; r != last; ++r) put(static_cast<std::size_t>(r - rows.begin()), column.target, pixel);
            }
        }
        // Leaves the file at the start of the next pass, or behind the last row.
        file.SkipRows(passRows - y);
    }
}

void ReadSampledRows(PngFile& file, const PngLayout& layout, const PngPixels& pixels, int width, int height,
                     StretchedPicture& picture) {
    const auto targetWidth = static_cast<std::size_t>(width);
    std::vector<std::uint64_t> columns(targetWidth);
    for (std::size_t c = 0; c < targetWidth; ++c) columns[c] = NearestSource(static_cast<int>(c), width, layout.width);
    std::vector<std::uint64_t> rows(static_cast<std::size_t>(height));  // ascending
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = NearestSource(static_cast<int>(r), height, layout.height);

    const std::size_t count = targetWidth * rows.size();
    picture.colours.assign(count, ColourBlack);
    const bool opacity = pixels.HasTransparency();
    // Stays empty for an opaque picture, which is why the callback below checks `opacity` before
    // it writes.
    picture.opacity.assign(opacity ? count : 0, 255);
    ReadSampledPixels(file, layout, pixels, columns, rows, [&](std::size_t r, std::size_t c, const Pixel& pixel) {
        const std::size_t at = r * targetWidth + c;
        picture.colours[at] = pixel.colour;
        if (opacity) picture.opacity[at] = pixel.opacity;
    });
}

StretchedPicture AverageRows(PngFile& file, const PngLayout& layout, const PngPixels& pixels, int width, int height) {
    AreaAverage average(layout.width, layout.height, width, height, pixels.HasTransparency());
    std::vector<unsigned char> row(file.RowBytes());
    // Wide enough for each pass, since a pass has no more columns than the picture.
    std::vector<Pixel> decoded(static_cast<std::size_t>(layout.width));
    const std::span<const Pass> passes = layout.interlaced ? std::span<const Pass>(Adam7) : std::span(&WholePicture, 1);
    for (const Pass& pass : passes) {
        const std::uint64_t passColumns = pass.Columns(layout.width);
        const std::uint64_t passRows = pass.Rows(layout.height);
        if (passColumns == 0 || passRows == 0) continue;  // libpng skips an empty pass
        for (std::uint64_t y = 0; y < passRows; ++y) {
            file.ReadRow(row.data());
            pixels.RowInto(row.data(), passColumns, decoded.data());
            // Places the pass's row in the whole picture: with rowStart 1 and rowStep 2, y = 3 is
            // picture row 7. `decoded` is indexed by position within the pass, not by picture
            // column.
            average.AddRow(pass.rowStart + y * pass.rowStep, pass.columnStart, pass.columnStep, passColumns,
                           [&](std::uint64_t x) { return SourcePixel{decoded[x].colour, decoded[x].opacity}; });
        }
    }
    return average.Result();
}

}  // namespace decoders::png
