#include "decoders/bitmap/BitmapRows.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "decoders/AreaSampling.h"
#include "decoders/DecodeStop.h"
#include "decoders/bitmap/BitmapBytes.h"

namespace decoders::bitmap {
namespace {

// Rows up to this length are read whole; longer ones pixel by pixel, so memory stays small.
constexpr std::uint64_t WholeRowLimit = 1 << 20;
// Pixel data up to this size is read in one go: one read instead of a seek and a read per row, which
// for a small picture cost more than all the rest of loading it.
constexpr std::uint64_t WholePixelDataLimit = 1 << 20;

std::uint32_t BitFieldPixel(const Layout& layout, const unsigned char* bytes) {
    return layout.bitsPerPixel == 16 ? Le16(bytes) : Le32(bytes);
}

ColourValue DecodePixel(const Layout& layout, const unsigned char* bytes, unsigned bitOffset) {
    switch (layout.bitsPerPixel) {
        case 1:
        case 4:
        case 8: {
            const unsigned shift = 8 - static_cast<unsigned>(layout.bitsPerPixel) - bitOffset;
            const unsigned mask = (1u << layout.bitsPerPixel) - 1;
            return layout.PaletteColour((bytes[0] >> shift) & mask);
        }
        case 24:
            return ColourOf(bytes[2], bytes[1], bytes[0]);
        default: {
            const std::uint32_t pixel = BitFieldPixel(layout, bytes);
            return ColourOf(layout.channels[0].Of(pixel), layout.channels[1].Of(pixel), layout.channels[2].Of(pixel));
        }
    }
}

// The opacity of a pixel of bit fields with alpha.
std::uint8_t DecodeOpacity(const Layout& layout, const unsigned char* bytes) {
    return static_cast<std::uint8_t>(layout.channels[3].Of(BitFieldPixel(layout, bytes)));
}

// The sampled pixels of one row that is held in memory, and their opacity where `opacity` is not null.
// 24 bits per pixel, by far the most common depth of photographs, gets a loop of its own without the
// choice of depth per pixel.
void DecodeRow(const Layout& layout, const Sampling& sampling, const unsigned char* row, ColourValue* out,
               std::uint8_t* opacity) {
    const std::size_t width = sampling.columns.size();
    const std::uint64_t* columns = sampling.columns.data();
    if (layout.bitsPerPixel == 24 && layout.width == width) {  // every column, in order
        for (std::size_t c = 0; c < width; ++c) out[c] = ColourOf(row[3 * c + 2], row[3 * c + 1], row[3 * c]);
        return;
    }
    if (layout.bitsPerPixel == 24) {
        for (std::size_t c = 0; c < width; ++c) {
            const unsigned char* bytes = row + 3 * columns[c];
            out[c] = ColourOf(bytes[2], bytes[1], bytes[0]);
        }
        return;
    }
    const auto bpp = static_cast<std::uint64_t>(layout.bitsPerPixel);
    for (std::size_t c = 0; c < width; ++c) {
        const std::uint64_t bit = columns[c] * bpp;
        out[c] = DecodePixel(layout, row + bit / 8, static_cast<unsigned>(bit % 8));
    }
    if (opacity == nullptr) return;
    for (std::size_t c = 0; c < width; ++c) opacity[c] = DecodeOpacity(layout, row + columns[c] * bpp / 8);
}

// The bytes of a row in the file, padded to a multiple of 4.
std::uint64_t Stride(const Layout& layout) {
    return (layout.width * static_cast<std::uint64_t>(layout.bitsPerPixel) + 31) / 32 * 4;
}

// The bytes of pixel data the file holds. Every pixel must be there; only the padding of the last row
// in the file may be cut off, as other readers take such files too.
std::uint64_t AvailablePixelBytes(std::uint64_t fileSize, const Layout& layout) {
    const std::uint64_t stride = Stride(layout);
    const std::uint64_t lastRowBytes = (layout.width * static_cast<std::uint64_t>(layout.bitsPerPixel) + 7) / 8;
    const std::uint64_t available = fileSize - layout.pixelOffset;
    if (layout.height - 1 > available / stride || (layout.height - 1) * stride + lastRowBytes > available) {
        Invalid();  // truncated
    }
    return available;
}

// Adds `count` pixels of source row `row` from column `first` on, held in `bytes` from its first byte
// (`first` is a multiple of 8, so that no pixel begins inside a byte), to `average`.
void AddPixels(const Layout& layout, const unsigned char* bytes, std::uint64_t row, std::uint64_t first,
               std::uint64_t count, AreaAverage& average) {
    const auto bpp = static_cast<std::uint64_t>(layout.bitsPerPixel);
    if (layout.bitsPerPixel == 24) {
        average.AddRow(row, first, 1, count, [&](std::uint64_t i) {
            const unsigned char* pixel = bytes + 3 * i;
            return SourcePixel{ColourOf(pixel[2], pixel[1], pixel[0])};
        });
    } else if (layout.HasOpacity()) {  // bit fields, whole bytes a pixel
        average.AddRow(row, first, 1, count, [&](std::uint64_t i) {
            const unsigned char* pixel = bytes + i * bpp / 8;
            return SourcePixel{DecodePixel(layout, pixel, 0), DecodeOpacity(layout, pixel)};
        });
    } else {
        average.AddRow(row, first, 1, count, [&](std::uint64_t i) {
            const std::uint64_t bit = i * bpp;
            return SourcePixel{DecodePixel(layout, bytes + bit / 8, static_cast<unsigned>(bit % 8))};
        });
    }
}

}  // namespace

void ReadUncompressed(std::istream& in, std::uint64_t fileSize, const Layout& layout, const Sampling& sampling,
                      std::vector<ColourValue>& out, std::vector<std::uint8_t>& opacity) {
    const auto bpp = static_cast<std::uint64_t>(layout.bitsPerPixel);
    const std::uint64_t stride = Stride(layout);
    const std::uint64_t available = AvailablePixelBytes(fileSize, layout);
    const std::uint64_t dataSize = std::min(layout.height * stride, available);

    const std::size_t width = sampling.columns.size();
    std::unique_ptr<unsigned char[]> whole;  // not zeroed first: it is read over at once, but for padding
    if (layout.height * stride <= WholePixelDataLimit) {
        whole = std::make_unique_for_overwrite<unsigned char[]>(layout.height * stride);
        ReadAt(in, layout.pixelOffset, whole.get(), dataSize);
    }
    std::vector<unsigned char> row(!whole && stride <= WholeRowLimit ? stride : 0);
    std::uint64_t rowInBuffer = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t r = 0; r < sampling.rows.size(); ++r) {
        StopDecodeIfRequested();  // a row may be read pixel by pixel, one seek each
        const std::uint64_t sourceRow = sampling.rows[r];
        const std::uint64_t fileRow = layout.topDown ? sourceRow : layout.height - 1 - sourceRow;
        const std::uint64_t rowOffset = layout.pixelOffset + fileRow * stride;
        const unsigned char* rowBytes = nullptr;  // null: the row is read pixel by pixel
        if (whole) {
            rowBytes = &whole[fileRow * stride];
        } else if (!row.empty()) {
            if (rowInBuffer != fileRow) {
                ReadAt(in, rowOffset, row.data(), std::min(stride, fileSize - rowOffset));
                rowInBuffer = fileRow;
            }
            rowBytes = row.data();
        }
        ColourValue* target = &out[r * width];
        std::uint8_t* targetOpacity = opacity.empty() ? nullptr : &opacity[r * width];
        if (rowBytes != nullptr) {
            DecodeRow(layout, sampling, rowBytes, target, targetOpacity);
            continue;
        }
        for (std::size_t c = 0; c < width; ++c) {
            const std::uint64_t bit = sampling.columns[c] * bpp;
            unsigned char pixel[4];
            ReadAt(in, rowOffset + bit / 8, pixel, (bpp + 7) / 8);
            target[c] = DecodePixel(layout, pixel, static_cast<unsigned>(bit % 8));
            if (targetOpacity != nullptr) targetOpacity[c] = DecodeOpacity(layout, pixel);
        }
    }
}

void AverageUncompressed(std::istream& in, std::uint64_t fileSize, const Layout& layout, AreaAverage& average) {
    const auto bpp = static_cast<std::uint64_t>(layout.bitsPerPixel);
    const std::uint64_t stride = Stride(layout);
    AvailablePixelBytes(fileSize, layout);
    // A row is read whole up to WholeRowLimit bytes, a longer one in pieces of that size, each a whole
    // number of bytes.
    const std::uint64_t piecePixels = std::max<std::uint64_t>(WholeRowLimit * 8 / bpp / 8 * 8, 8);
    std::vector<unsigned char> piece(static_cast<std::size_t>((std::min(piecePixels, layout.width) * bpp + 7) / 8));
    // In the file's order, which is bottom-up for most bitmaps: the means take the rows in any order.
    for (std::uint64_t fileRow = 0; fileRow < layout.height; ++fileRow) {
        StopDecodeIfRequested();
        const std::uint64_t row = layout.topDown ? fileRow : layout.height - 1 - fileRow;
        const std::uint64_t rowOffset = layout.pixelOffset + fileRow * stride;
        for (std::uint64_t first = 0; first < layout.width; first += piecePixels) {
            const std::uint64_t count = std::min(piecePixels, layout.width - first);
            ReadAt(in, rowOffset + first * bpp / 8, piece.data(), (count * bpp + 7) / 8);
            AddPixels(layout, piece.data(), row, first, count, average);
        }
    }
}

}  // namespace decoders::bitmap
