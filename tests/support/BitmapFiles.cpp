/*
 * Writes BMP files in many header and pixel layouts, in memory or to disk. Encode is the common
 * path: it emits the headers and then one encoded row at a time to a callback, which either
 * appends to a string or writes to a stream. The total size is known only after the last row, so
 * both callers patch it in at offset 2. Very large files take another way: a patched 54-byte
 * header, a file extended without writing its pixels, and a few pixels set in place.
 */
#include "BitmapFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {
namespace {

void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Overwrites in place, lowest byte first; the four bytes at `at` must already exist.
void PutAt32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Places the 8-bit `value` at the mask's bits, scaled to its width and rounded to the nearest.
std::uint32_t Fit(std::uint32_t value, std::uint32_t mask) {
    // Besides giving an absent channel 0, this protects the loop below, which looks for a set bit
    // and would not find one.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    int bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;  // a mask may reach bit 31
    // 64 bits, because a mask of all 32 bits would overflow both this shift and the product below.
    const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
    // Adding 127 before dividing by 255 rounds to the nearest. For 128 in the five bits of 0x03E0:
    // (128 * 31 + 127) / 255 = 16, which shifted by 5 gives 0x200.
    const auto v = static_cast<std::uint32_t>((value * max + 127) / 255);
    return (v << shift) & mask;
}

// One row of an uncompressed layout, padded to 4 bytes.
std::string Row(const BitmapLayout& l, const std::vector<std::uint32_t>& pixels) {
    std::string row;
    std::uint32_t bits = 0;
    int filled = 0;
    for (const std::uint32_t p : pixels) {
        // A pixel is a colour with red in its lowest byte, except at 8 bits or fewer, where it is
        // a palette index.
        const std::uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        switch (l.bitsPerPixel) {
            case 1:
            case 4:
            case 8:
                // The first pixel ends up in the highest bits: at 4 bits, indices 3 and 10 make
                // 0x3A. The index is not masked, so it must fit its width or it spoils its
                // neighbours.
                bits = (bits << l.bitsPerPixel) | p;
                filled += l.bitsPerPixel;
                if (filled == 8) row += static_cast<char>(bits), bits = 0, filled = 0;
                break;
            case 16:
            case 32: {
                std::array<std::uint32_t, 4> m = l.masks;
                // Uncompressed files name no masks, so the layout's own are ignored and the
                // standard 5-5-5 or 8-8-8 places are used, without alpha.
                if (l.compression == 0) {
                    m = l.bitsPerPixel == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                             : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
                }
                const std::uint32_t v = Fit(r, m[0]) | Fit(g, m[1]) | Fit(b, m[2]) | Fit(p >> 24, m[3]);
                if (l.bitsPerPixel == 16) Put16(row, v); else Put32(row, v);
                break;
            }
            default:
                row += static_cast<char>(b), row += static_cast<char>(g), row += static_cast<char>(r);
        }
    }
    // Moves a last, partly filled byte up to the high bits: 10 pixels at 1 bit leave two, shifted
    // by 6.
    if (filled > 0) row += static_cast<char>(bits << (8 - filled));
    while (row.size() % 4) row += '\0';
    return row;
}

// One row of a run-length layout, with its end-of-line mark (end of bitmap after the last row).
std::string RunLengthRow(const BitmapLayout& l, const std::vector<std::uint32_t>& row, bool last) {
    const bool rle4 = l.compression == 2;
    std::string data;
    auto put = [&](unsigned a, unsigned b) { data += static_cast<char>(a), data += static_cast<char>(b); };
    int x = 0;
    while (x < l.width) {
        int run = 1;
        while (x + run < l.width && run < 255 && row[x + run] == row[x]) ++run;
        if (run >= 2) {
            // In the 4-bit form both halves of the byte hold the index, since a run alternates
            // between them.
            put(static_cast<unsigned>(run), rle4 ? (row[x] << 4) | row[x] : row[x]);
            x += run;
            continue;
        }
        // For the row 1 2 3 3 3 the literal stops at 2 pixels, before the repeated 3. In the 8-bit
        // form the row becomes 01 01, 01 02, 03 03, and then the end mark.
        int literal = 1;  // up to where a repeat starts
        while (x + literal < l.width && literal < 255 &&
               !(x + literal + 1 < l.width && row[x + literal] == row[x + literal + 1])) {
            ++literal;
        }
        // After a zero byte, counts 0, 1 and 2 are escape codes, so a literal needs at least three
        // pixels. Shorter ones are written as runs of one.
        if (literal < 3) {
            for (int k = 0; k < literal; ++k) put(1, rle4 ? (row[x + k] << 4) : row[x + k]);
        } else {
            put(0, static_cast<unsigned>(literal));
            std::string bytes;
            for (int k = 0; k < literal; ++k) {
                if (!rle4) bytes += static_cast<char>(row[x + k]);
                else if (k % 2 == 0) bytes += static_cast<char>(row[x + k] << 4);
                else bytes.back() = static_cast<char>(bytes.back() | static_cast<char>(row[x + k]));
            }
            // Literals are padded to an even number of bytes: five 4-bit pixels take three bytes
            // and one of padding.
            if (bytes.size() % 2) bytes += '\0';
            data += bytes;
        }
        x += literal;
    }
    put(0, last ? 1 : 0);
    return data;
}

// Everything before the pixel data: the file header (its size field 0, see Encode), the bitmap header,
// the masks that the header does not hold, the palette.
std::string Headers(const BitmapLayout& l) {
    std::string header;
    const bool core = l.headerSize == 12;
    const bool os2 = l.headerSize == 16 || l.headerSize == 64;
    Put32(header, static_cast<std::uint32_t>(l.headerSize));
    if (core) {
        Put16(header, static_cast<std::uint32_t>(l.width));
        Put16(header, static_cast<std::uint32_t>(l.height));
        Put16(header, 1);
        Put16(header, static_cast<std::uint32_t>(l.bitsPerPixel));
    } else {
        Put32(header, static_cast<std::uint32_t>(l.width));
        // A negative height marks rows stored from the top down; the cast keeps its two's
        // complement bits.
        Put32(header, static_cast<std::uint32_t>(l.topDown ? -l.height : l.height));
        Put16(header, 1);
        Put16(header, static_cast<std::uint32_t>(l.bitsPerPixel));
    }
    // The 12-byte and 16-byte headers end with the bit depth and have none of these fields.
    if (!core && l.headerSize > 16) {
        Put32(header, l.compression);
        Put32(header, 0);  // image size: may be 0 when uncompressed
        Put32(header, 2835), Put32(header, 2835);
        Put32(header, static_cast<std::uint32_t>(l.palette.size()));
        Put32(header, 0);
        // The OS/2 test has to come first: a 64-byte header is longer than 56 bytes, yet holds no
        // masks.
        const std::size_t inHeader = os2 ? 0 : l.headerSize >= 56 ? 4 : l.headerSize >= 52 ? 3 : 0;
        for (std::size_t i = 0; i < inHeader; ++i) Put32(header, l.masks[i]);
        while (header.size() < static_cast<std::size_t>(l.headerSize)) header += '\0';
        // Compression 3 uses three masks and 6 uses four. Those the header lacks follow it: all of
        // them after 40 bytes, only alpha after 52 with compression 6.
        const std::size_t named = l.compression == 6 ? 4 : l.compression == 3 ? 3 : 0;
        for (std::size_t i = inHeader; i < named; ++i) Put32(header, l.masks[i]);  // after the header
    }
    std::vector<std::uint32_t> palette = l.palette;
    // Always full where the header cannot say how many colours it has.
    if ((core || l.headerSize == 16) && l.bitsPerPixel <= 8) palette.resize(std::size_t{1} << l.bitsPerPixel);
    // Entries are stored blue, green, red, with a fourth zero byte except after the 12-byte
    // header.
    for (auto c : palette) {
        header += static_cast<char>((c >> 16) & 0xFF), header += static_cast<char>((c >> 8) & 0xFF);
        header += static_cast<char>(c & 0xFF);
        if (!core) header += '\0';
    }
    std::string file = "BM";
    Put32(file, 0);
    Put32(file, 0);
    // Where the pixels start: the file header's 14 bytes plus all that follows it. A 40-byte
    // header without masks or palette gives 54.
    Put32(file, static_cast<std::uint32_t>(14 + header.size()));
    return file + header;
}

// Hands the file to `put` piece by piece, in file order: the headers, then one row at a time, so that
// only one row is ever held. A run-length row's size is known only once it is encoded, so the file
// header's size field is left 0; the caller writes the total there (at offset 2) at the end.
void Encode(const BitmapLayout& l, const PixelAt& pixel, const std::function<void(const std::string&)>& put) {
    put(Headers(l));
    const bool runLength = l.compression == 1 || l.compression == 2;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(l.width));
    for (int i = 0; i < l.height; ++i) {
        // Rows go out from the bottom up unless the layout is top-down; run-length data ignores
        // that flag. `y` counts from the top of the picture.
        const int y = l.topDown && !runLength ? i : l.height - 1 - i;
        for (int x = 0; x < l.width; ++x) row[static_cast<std::size_t>(x)] = pixel(x, y);
        put(runLength ? RunLengthRow(l, row, i == l.height - 1) : Row(l, row));
    }
}

}  // namespace

// `pixels` holds width * height values, top row first, whatever order the file stores them in.
std::string BitmapFile(const BitmapLayout& l, const std::vector<std::uint32_t>& pixels) {
    std::string file;
    Encode(l, [&](int x, int y) { return pixels[static_cast<std::size_t>(y * l.width + x)]; },
           [&](const std::string& piece) { file += piece; });
    PutAt32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

std::string Bitmap24(int width, int height, const PixelAt& colour) {
    BitmapLayout layout;
    layout.width = width;
    layout.height = height;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels.push_back(colour(x, y));
    }
    return BitmapFile(layout, pixels);
}

// Streams the rows, so that a large picture never has to be held in memory. The callback adds up
// the bytes for the size field, which keeps the low 32 bits. The final flush makes a failure of
// buffered writes show up as an exception.
void WriteBitmap(const std::string& path, const BitmapLayout& layout, const PixelAt& pixel) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path);
    std::uint64_t size = 0;
    Encode(layout, pixel, [&](const std::string& piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        size += piece.size();
    });
    std::string field(4, '\0');
    PutAt32(field, 0, static_cast<std::uint32_t>(size));
    out.seekp(2);
    out.write(field.data(), 4);
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Writing to a stream that failed to open does nothing and leaves it failed, so the check
    // below covers both steps.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteSparseBitmap(const std::string& path, int width, int height, const std::vector<Marker>& markers) {
    std::string header = BitmapFile(BitmapLayout{}, {0}).substr(0, 54);  // 1 x 1, size patched below
    // Rounds a row up to a multiple of 4 bytes: width 5 needs 15 and takes 16. Computed in 64
    // bits, since the file may be larger than 32 bits can count.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    const std::uint64_t size = 54 + stride * static_cast<std::uint64_t>(height);
    PutAt32(header, 18, static_cast<std::uint32_t>(width));
    PutAt32(header, 22, static_cast<std::uint32_t>(height));
    PutAt32(header, 2, static_cast<std::uint32_t>(size));
    {
        // The inner scope closes the stream, so the header is on disk before the file is resized
        // and opened again.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
    }
    std::filesystem::resize_file(path, size);  // a hole: reads as zeros, takes no space
    // Opening for reading as well keeps the contents; with `out` alone the file would be emptied.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& m : markers) {
        // Rows are stored from the bottom up. At width 5 and height 4, the marker at (2, 1) goes
        // to 54 + 16 * 2 + 3 * 2 = 92.
        const std::uint64_t at = 54 + stride * static_cast<std::uint64_t>(height - 1 - m.y) + 3 * static_cast<std::uint64_t>(m.x);
        out.seekp(static_cast<std::streamoff>(at));
        const char bgr[3] = {static_cast<char>((m.colour >> 16) & 0xFF), static_cast<char>((m.colour >> 8) & 0xFF),
                             static_cast<char>(m.colour & 0xFF)};
        out.write(bgr, 3);
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace testing_support
