#include "decoders/bitmap/BitmapRunLength.h"

#include <algorithm>
#include <array>

#include "decoders/AreaSampling.h"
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

// The runs of the coded data, from its start to its end, handed to `sink` in the picture's own
// coordinates (rows from the bottom, as the data runs): sink.Run(row, x, n, first, second) for n pixels
// from column x whose palette indices alternate first, second, first, ... (the same twice for RLE8),
// and sink.Literal(row, x, n, indices) for pixels given one by one. Pixels may lie beyond the row's
// width; the sink drops them.
template <typename Sink>
void DecodeRuns(std::istream& in, std::uint64_t fileSize, const Layout& layout, Sink& sink) {
    const bool rle4 = layout.compression == BiRle4;
    std::uint64_t x = 0;
    std::uint64_t fileRow = 0;  // from the bottom
    ByteStream data(in, layout.pixelOffset, fileSize);
    try {
        while (fileRow < layout.height) {
            const unsigned count = data.Next();
            const unsigned value = data.Next();
            if (count > 0) {
                if (rle4) {
                    sink.Run(fileRow, x, count, value >> 4, value & 0x0F);
                } else {
                    sink.Run(fileRow, x, count, value, value);
                }
                x += count;
            } else if (value == 0) {  // end of line
                x = 0;
                ++fileRow;
            } else if (value == 1) {  // end of bitmap
                return;
            } else if (value == 2) {  // move right and up
                const unsigned dx = data.Next();
                const unsigned dy = data.Next();
                x += dx;
                fileRow += dy;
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
                sink.Literal(fileRow, x, value, indices);
                x += value;
            }
        }
    } catch (const EndOfData&) {
        // Data that ends once the last row is full has every pixel: only the end-of-bitmap mark is
        // missing, which other readers do without too. Anything shorter leaves pixels out.
        if (fileRow != layout.height - 1 || x < layout.width) Invalid();
    }
}

// How many of n pixels from column x lie within the row.
std::uint64_t InRow(const Layout& layout, std::uint64_t x, std::uint64_t n) {
    return x < layout.width ? std::min(n, layout.width - x) : 0;
}

// Stores the pixels that the stretched copy shows.
class SampledRuns {
public:
    SampledRuns(const Layout& layout, const Sampling& sampling, std::vector<ColourValue>& out)
        : layout_(layout), sampling_(sampling), out_(out) {}

    void Run(std::uint64_t fileRow, std::uint64_t x, std::uint64_t n, unsigned first, unsigned second) {
        Put(fileRow, x, n, [&](std::uint64_t i) { return i % 2 == 0 ? first : second; });
    }
    void Literal(std::uint64_t fileRow, std::uint64_t x, std::uint64_t n, const std::array<unsigned, 256>& indices) {
        Put(fileRow, x, n, [&](std::uint64_t i) { return indices[static_cast<std::size_t>(i)]; });
    }

private:
    // Puts n pixels from column x on, the i-th with palette index indexOf(i), into the target rows.
    template <typename IndexOf>
    void Put(std::uint64_t fileRow, std::uint64_t x, std::uint64_t n, IndexOf indexOf) {
        const auto& columns = sampling_.columns;
        const auto& rows = sampling_.rows;
        if (fileRow != targetsRow_) {
            const auto range = std::equal_range(rows.begin(), rows.end(), layout_.height - 1 - fileRow);
            firstTarget_ = static_cast<std::size_t>(range.first - rows.begin());
            endTarget_ = static_cast<std::size_t>(range.second - rows.begin());
            targetsRow_ = fileRow;
        }
        if (firstTarget_ == endTarget_ || InRow(layout_, x, n) == 0) return;
        const std::size_t width = columns.size();
        const auto from = std::lower_bound(columns.begin(), columns.end(), x);
        const auto to = std::lower_bound(from, columns.end(), x + n);
        for (auto c = from; c != to; ++c) {
            const ColourValue colour = layout_.PaletteColour(indexOf(*c - x));
            const auto column = static_cast<std::size_t>(c - columns.begin());
            for (std::size_t r = firstTarget_; r < endTarget_; ++r) out_[r * width + column] = colour;
        }
    }

    const Layout& layout_;
    const Sampling& sampling_;
    std::vector<ColourValue>& out_;
    std::uint64_t targetsRow_ = ~std::uint64_t{0};  // the file row whose target rows are these
    std::size_t firstTarget_ = 0;
    std::size_t endTarget_ = 0;
};

// Adds every pixel within the picture to the areas' means, a run in one step.
class AveragedRuns {
public:
    AveragedRuns(const Layout& layout, AreaAverage& average) : layout_(layout), average_(average) {}

    void Run(std::uint64_t fileRow, std::uint64_t x, std::uint64_t n, unsigned first, unsigned second) {
        const std::uint64_t shown = InRow(layout_, x, n);
        const std::uint64_t row = layout_.height - 1 - fileRow;
        if (first == second) {
            average_.AddRun(row, x, 1, shown, Pixel(first));
            return;
        }
        average_.AddRun(row, x, 2, (shown + 1) / 2, Pixel(first));
        average_.AddRun(row, x + 1, 2, shown / 2, Pixel(second));
    }
    void Literal(std::uint64_t fileRow, std::uint64_t x, std::uint64_t n, const std::array<unsigned, 256>& indices) {
        average_.AddRow(layout_.height - 1 - fileRow, x, 1, InRow(layout_, x, n),
                        [&](std::uint64_t i) { return Pixel(indices[static_cast<std::size_t>(i)]); });
    }

private:
    SourcePixel Pixel(unsigned index) const { return {layout_.PaletteColour(index)}; }

    const Layout& layout_;
    AreaAverage& average_;
};

}  // namespace

void ReadRunLength(std::istream& in, std::uint64_t fileSize, const Layout& layout, const Sampling& sampling,
                   std::vector<ColourValue>& out) {
    // Pixels the data skips keep colour 0, as in an image cleared before decoding.
    std::fill(out.begin(), out.end(), layout.PaletteColour(0));
    SampledRuns sink(layout, sampling, out);
    DecodeRuns(in, fileSize, layout, sink);
}

void AverageRunLength(std::istream& in, std::uint64_t fileSize, const Layout& layout, AreaAverage& average) {
    AveragedRuns sink(layout, average);
    DecodeRuns(in, fileSize, layout, sink);
}

}  // namespace decoders::bitmap
