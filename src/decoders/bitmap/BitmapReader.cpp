#include "decoders/bitmap/BitmapReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>

#include "decoders/NearestSampling.h"
#include "decoders/PictureFileError.h"

namespace decoders {
namespace {

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitfields = 3;
constexpr std::uint32_t BiAlphaBitfields = 6;

constexpr std::uint64_t FileHeaderSize = 14;
constexpr std::uint64_t CoreHeaderSize = 12;
// Rows up to this length are read whole; longer ones pixel by pixel, so memory stays small.
constexpr std::uint64_t WholeRowLimit = 1 << 20;
// Pixel data up to this size is read in one go: one read instead of a seek and a read per row, which
// for a small picture cost more than all the rest of loading it.
constexpr std::uint64_t WholePixelDataLimit = 1 << 20;

[[noreturn]] void Invalid() { throw PictureFileError(InvalidBitmapText); }

std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads exactly n bytes at `offset` or reports the file as damaged.
void ReadAt(std::istream& in, std::uint64_t offset, unsigned char* buffer, std::uint64_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(n));
    if (!in || static_cast<std::uint64_t>(in.gcount()) != n) Invalid();
}

// One colour channel of a bit-field pixel, widened or narrowed to 8 bits.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        bits_ = std::popcount(mask);
        if (std::countl_zero(mask) + bits_ + shift_ != 32) Invalid();  // the bits of a channel are adjacent
    }
    std::uint32_t Of(std::uint32_t pixel) const {
        if (bits_ == 0) return 0;
        const std::uint32_t value = (pixel & mask_) >> shift_;
        if (bits_ >= 8) return value >> (bits_ - 8);
        const std::uint32_t max = (1u << bits_) - 1;
        return (value * 255 + max / 2) / max;
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
};

struct Layout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = BiRgb;
    std::uint64_t pixelOffset = 0;
    std::vector<std::uint32_t> palette;
    std::array<Channel, 3> channels;  // red, green, blue

    std::uint32_t PaletteColour(std::uint32_t index) const {
        return index < palette.size() ? palette[index] : 0;
    }
};

Layout ReadLayout(std::istream& in, std::uint64_t fileSize, std::uint64_t maxPixels) {
    if (fileSize < FileHeaderSize + 4) Invalid();  // too short for the headers, "BM" or not
    unsigned char fileHeader[FileHeaderSize + 4];
    ReadAt(in, 0, fileHeader, sizeof fileHeader);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') Invalid();
    const std::uint64_t declaredOffset = Le32(fileHeader + 10);
    const std::uint64_t headerSize = Le32(fileHeader + 14);
    if (headerSize != CoreHeaderSize && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
        headerSize != 108 && headerSize != 124) {
        Invalid();
    }
    if (FileHeaderSize + headerSize > fileSize) Invalid();
    std::vector<unsigned char> header(headerSize);
    ReadAt(in, FileHeaderSize, header.data(), headerSize);

    Layout layout;
    std::uint32_t planes = 0;
    std::uint64_t colorsUsed = 0;
    std::uint64_t masksEnd = FileHeaderSize + headerSize;
    std::uint32_t masks[3] = {0, 0, 0};
    int paletteEntrySize = 4;
    if (headerSize == CoreHeaderSize) {
        layout.width = Le16(&header[4]);
        layout.height = Le16(&header[6]);
        planes = Le16(&header[8]);
        layout.bitsPerPixel = static_cast<int>(Le16(&header[10]));
        paletteEntrySize = 3;
        if (layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32) Invalid();
    } else {
        const auto width = static_cast<std::int32_t>(Le32(&header[4]));
        const auto height = static_cast<std::int32_t>(Le32(&header[8]));
        if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) Invalid();
        layout.width = static_cast<std::uint64_t>(width);
        layout.topDown = height < 0;
        layout.height = static_cast<std::uint64_t>(height < 0 ? -std::int64_t{height} : height);
        planes = Le16(&header[12]);
        layout.bitsPerPixel = static_cast<int>(Le16(&header[14]));
        layout.compression = Le32(&header[16]);
        colorsUsed = Le32(&header[32]);
        if (layout.compression == BiBitfields || layout.compression == BiAlphaBitfields) {
            if (headerSize >= 52) {
                for (int i = 0; i < 3; ++i) masks[i] = Le32(&header[40 + 4 * i]);
            } else {
                const std::uint64_t maskBytes = layout.compression == BiAlphaBitfields ? 16 : 12;
                if (masksEnd + maskBytes > fileSize) Invalid();
                unsigned char maskData[16];
                ReadAt(in, masksEnd, maskData, maskBytes);
                for (int i = 0; i < 3; ++i) masks[i] = Le32(maskData + 4 * i);
                masksEnd += maskBytes;
            }
        }
    }
    if (layout.width == 0 || layout.height == 0 || planes != 1) Invalid();

    const int bpp = layout.bitsPerPixel;
    switch (layout.compression) {
        case BiRgb:
            if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Invalid();
            break;
        case BiRle8:
            if (bpp != 8 || layout.topDown) Invalid();
            break;
        case BiRle4:
            if (bpp != 4 || layout.topDown) Invalid();
            break;
        case BiBitfields:
        case BiAlphaBitfields:
            if (bpp != 16 && bpp != 32) Invalid();
            break;
        default:
            Invalid();
    }
    if (layout.width > maxPixels / layout.height) Invalid();  // before anything is sized by it

    if (layout.compression == BiRgb && bpp == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (layout.compression == BiRgb && bpp == 32) {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
    if (bpp == 16 || bpp == 32) {
        for (int i = 0; i < 3; ++i) layout.channels[static_cast<std::size_t>(i)] = Channel(masks[i]);
    }

    std::uint64_t paletteEnd = masksEnd;
    if (bpp <= 8) {
        const std::uint64_t addressable = std::uint64_t{1} << bpp;
        const std::uint64_t entries = colorsUsed == 0 ? addressable : std::min(colorsUsed, addressable);
        paletteEnd = masksEnd + entries * static_cast<std::uint64_t>(paletteEntrySize);
        if (paletteEnd > fileSize) Invalid();
        std::vector<unsigned char> data(entries * static_cast<std::uint64_t>(paletteEntrySize));
        ReadAt(in, masksEnd, data.data(), data.size());
        for (std::uint64_t i = 0; i < entries; ++i) {
            const unsigned char* entry = &data[i * static_cast<std::uint64_t>(paletteEntrySize)];
            layout.palette.push_back(ColourOf(entry[2], entry[1], entry[0]));
        }
    }
    layout.pixelOffset = declaredOffset == 0 ? paletteEnd : declaredOffset;
    if (layout.pixelOffset < FileHeaderSize + headerSize || layout.pixelOffset > fileSize) Invalid();
    return layout;
}

// Where each target column and row looks in the source.
struct Sampling {
    std::vector<std::uint64_t> columns;
    std::vector<std::uint64_t> rows;  // counted from the top

    Sampling(const Layout& layout, int width, int height) {
        for (int c = 0; c < width; ++c) columns.push_back(NearestSource(c, width, layout.width));
        for (int r = 0; r < height; ++r) rows.push_back(NearestSource(r, height, layout.height));
    }
};

std::uint32_t DecodePixel(const Layout& layout, const unsigned char* bytes, unsigned bitOffset) {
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
            const std::uint32_t pixel = layout.bitsPerPixel == 16 ? Le16(bytes) : Le32(bytes);
            return ColourOf(layout.channels[0].Of(pixel), layout.channels[1].Of(pixel), layout.channels[2].Of(pixel));
        }
    }
}

// The sampled pixels of one row that is held in memory. 24 bits per pixel, by far the most common
// depth of photographs, gets a loop of its own without the choice of depth per pixel.
void DecodeRow(const Layout& layout, const Sampling& sampling, const unsigned char* row, std::uint32_t* out) {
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
}

void ReadUncompressed(std::istream& in, std::uint64_t fileSize, const Layout& layout, const Sampling& sampling,
                      std::vector<std::uint32_t>& out) {
    const auto bpp = static_cast<std::uint64_t>(layout.bitsPerPixel);
    const std::uint64_t stride = (layout.width * bpp + 31) / 32 * 4;
    if (layout.height > (fileSize - layout.pixelOffset) / stride) Invalid();  // truncated

    const std::size_t width = sampling.columns.size();
    std::unique_ptr<unsigned char[]> whole;  // not zeroed first: it is read over at once
    if (layout.height * stride <= WholePixelDataLimit) {
        whole = std::make_unique_for_overwrite<unsigned char[]>(layout.height * stride);
        ReadAt(in, layout.pixelOffset, whole.get(), layout.height * stride);
    }
    std::vector<unsigned char> row(!whole && stride <= WholeRowLimit ? stride : 0);
    std::uint64_t rowInBuffer = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t r = 0; r < sampling.rows.size(); ++r) {
        const std::uint64_t sourceRow = sampling.rows[r];
        const std::uint64_t fileRow = layout.topDown ? sourceRow : layout.height - 1 - sourceRow;
        const std::uint64_t rowOffset = layout.pixelOffset + fileRow * stride;
        const unsigned char* rowBytes = nullptr;  // null: the row is read pixel by pixel
        if (whole) {
            rowBytes = &whole[fileRow * stride];
        } else if (!row.empty()) {
            if (rowInBuffer != fileRow) {
                ReadAt(in, rowOffset, row.data(), stride);
                rowInBuffer = fileRow;
            }
            rowBytes = row.data();
        }
        std::uint32_t* target = &out[r * width];
        if (rowBytes != nullptr) {
            DecodeRow(layout, sampling, rowBytes, target);
            continue;
        }
        for (std::size_t c = 0; c < width; ++c) {
            const std::uint64_t bit = sampling.columns[c] * bpp;
            unsigned char pixel[4];
            ReadAt(in, rowOffset + bit / 8, pixel, (bpp + 7) / 8);
            target[c] = DecodePixel(layout, pixel, static_cast<unsigned>(bit % 8));
        }
    }
}

// Sequential byte source for the run-length coded data, read in blocks.
class ByteStream {
public:
    ByteStream(std::istream& in, std::uint64_t begin, std::uint64_t end) : in_(in), next_(begin), end_(end) {}

    // Returns false at the end of the file.
    bool Next(unsigned& byte) {
        if (at_ == filled_) {
            if (next_ == end_) return false;
            const std::uint64_t n = std::min<std::uint64_t>(buffer_.size(), end_ - next_);
            ReadAt(in_, next_, buffer_.data(), n);
            next_ += n;
            filled_ = static_cast<std::size_t>(n);
            at_ = 0;
        }
        byte = buffer_[at_++];
        return true;
    }
    unsigned Must() {
        unsigned byte = 0;
        if (!Next(byte)) Invalid();
        return byte;
    }

private:
    std::istream& in_;
    std::uint64_t next_;
    std::uint64_t end_;
    std::array<unsigned char, 65536> buffer_{};
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

void ReadRunLength(std::istream& in, std::uint64_t fileSize, const Layout& layout, const Sampling& sampling,
                   std::vector<std::uint32_t>& out) {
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
                const std::uint32_t colour = layout.PaletteColour(indexOf(*c - x));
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
    while (fileRow < layout.height) {
        unsigned count = 0;
        if (!data.Next(count)) Invalid();  // the data ends before the picture does
        const unsigned value = data.Must();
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
            const unsigned dx = data.Must();
            const unsigned dy = data.Must();
            x += dx;
            if (dy > 0) nextRow(dy);
        } else {  // `value` pixels given one by one, padded to an even number of bytes
            const unsigned bytes = rle4 ? (value + 1) / 2 : value;
            std::array<unsigned, 256> indices{};
            for (unsigned i = 0; i < bytes; ++i) {
                const unsigned b = data.Must();
                if (rle4) {
                    indices[2 * i] = b >> 4;
                    if (2 * i + 1 < value) indices[2 * i + 1] = b & 0x0F;
                } else {
                    indices[i] = b;
                }
            }
            if (bytes % 2 == 1) data.Must();
            put(value, [&indices](std::uint64_t i) { return indices[static_cast<std::size_t>(i)]; });
        }
    }
}

}  // namespace

std::vector<ColourValue> ReadBitmapStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                               std::uint64_t maxPixels) {
    if (fileSize == 0) return {};
    const Layout layout = ReadLayout(in, fileSize, maxPixels);
    const Sampling sampling(layout, width, height);
    std::vector<ColourValue> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (layout.compression == BiRle8 || layout.compression == BiRle4) {
        ReadRunLength(in, fileSize, layout, sampling, out);
    } else {
        ReadUncompressed(in, fileSize, layout, sampling, out);
    }
    return out;
}

}  // namespace decoders
