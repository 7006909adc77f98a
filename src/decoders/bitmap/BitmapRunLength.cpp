#include "decoders/bitmap/BitmapRunLength.h"

#include <algorithm>
#include <array>

#include "decoders/DecodeStop.h"
#include "decoders/bitmap/BitmapBytes.h"

namespace decoders::bitmap {
namespace {

// Raised where the coded data ends; the reader decides whether that leaves pixels out.
struct EndOfData {};

// Sequential byte source for the run-length coded data, read in blocks.
class ByteStream {
public:
    ByteStream(std::istream& in, std::uint64_t begin, std::uint64_t end) : in_(in), next_(begin), end_(end) {}

    // Throws EndOfData at the end of the file, and DecodeStopped, between two blocks, when the program
    // is ending: a block's worth of runs takes no time, however many rows it spans.
    unsigned Next() {
        if (at_ == filled_) {
            StopDecodeIfRequested();
            if (next_ == end_) throw EndOfData{};
            const std::uint64_t n = std::min<std::uint64_t>(buffer_.size(), end_ - next_);
            ReadAt(in_, next_, buffer_.data(), n);
            next_ += n;
            filled_ = static_cast<std::size_t>(n);
            at_ = 0;
        }
        return buffer_[at_++];
    }

private:
    std::istream& in_;
    std::uint64_t next_;
    std::uint64_t end_;
    std::array<unsigned char, 65536> buffer_{};
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace

void ReadRunLength(std::istream& in, std::uint64_t fileSize, const Layout& layout, const Sampling& sampling,
                   std::vector<ColourValue>& out) {
    const bool rle4 = layout.compression == BiRle4;
    // Pixels the data skips keep colour 0, as in an image cleared before decoding.
    std::fill(out.begin(), out.end(), layout.PaletteColour(0));

    const auto& columns = sampling.columns;
    const auto& rows = sampling.rows;
    const std::size_t width = columns.size();
    std::uint64_t x = 0;
    std::uint64_t fileRow = 0;  // from the bottom
    std::size_t firstTarget = 0, endTarget = 0;
    auto findTargets = [&] {
        const std::uint64_t sourceRow = layout.height - 1 - fileRow;
        const auto range = std::equal_range(rows.begin(), rows.end(), sourceRow);
        firstTarget = static_cast<std::size_t>(range.first - rows.begin());
        endTarget = static_cast<std::size_t>(range.second - rows.begin());
    };
    findTargets();
    // Puts n pixels from column x on, the i-th with palette index indexOf(i), into the target rows.
    auto put = [&](std::uint64_t n, auto indexOf) {
        if (firstTarget != endTarget && x < layout.width) {
            const auto from = std::lower_bound(columns.begin(), columns.end(), x);
            const auto to = std::lower_bound(from, columns.end(), x + n);
            for (auto c = from; c != to; ++c) {
                const ColourValue colour = layout.PaletteColour(indexOf(*c - x));
                const auto column = static_cast<std::size_t>(c - columns.begin());
                for (std::size_t r = firstTarget; r < endTarget; ++r) out[r * width + column] = colour;
            }
        }
        x += n;
    };
    auto nextRow = [&](std::uint64_t rows) {
        fileRow += rows;
        if (fileRow < layout.height) findTargets();
    };

    ByteStream data(in, layout.pixelOffset, fileSize);
    try {
        while (fileRow < layout.height) {
            const unsigned count = data.Next();
            const unsigned value = data.Next();
            if (count > 0) {
                if (rle4) {
                    put(count, [value](std::uint64_t i) { return i % 2 == 0 ? value >> 4 : value & 0x0F; });
                } else {
                    put(count, [value](std::uint64_t) { return value; });
                }
            } else if (value == 0) {  // end of line
                x = 0;
                nextRow(1);
            } else if (value == 1) {  // end of bitmap
                return;
            } else if (value == 2) {  // move right and up
                const unsigned dx = data.Next();
                const unsigned dy = data.Next();
                x += dx;
                if (dy > 0) nextRow(dy);
            } else {  // `value` pixels given one by one, padded to an even number of bytes
                const unsigned bytes = rle4 ? (value + 1) / 2 : value;
                std::array<unsigned, 256> indices{};
                for (unsigned i = 0; i < bytes; ++i) {
                    const unsigned b = data.Next();
                    if (rle4) {
                        indices[2 * i] = b >> 4;
                        if (2 * i + 1 < value) indices[2 * i + 1] = b & 0x0F;
                    } else {
                        indices[i] = b;
                    }
                }
                if (bytes % 2 == 1) data.Next();
                put(value, [&indices](std::uint64_t i) { return indices[static_cast<std::size_t>(i)]; });
            }
        }
    } catch (const EndOfData&) {
        // Data that ends once the last row is full has every pixel: only the end-of-bitmap mark is
        // missing, which other readers do without too. Anything shorter leaves pixels out.
        if (fileRow != layout.height - 1 || x < layout.width) Invalid();
    }
}

}  // namespace decoders::bitmap
