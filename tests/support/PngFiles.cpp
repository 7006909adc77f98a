/*
 * Turns a layout and its samples into a PNG through libpng, and edits or builds PNG files chunk by
 * chunk without it. Samples are packed into PNG's row bytes, and PngFile and both WritePng
 * overloads end in Write, which owns the buffers and libpng's structs while WriteWithLibpng makes
 * the calls that may jump out on an error. The chunk functions work on plain strings: PngChunks
 * takes a file apart, and PngOfChunks joins chunks again with fresh lengths and CRCs. BlackPng
 * deflates its rows with zlib directly and joins its chunks the same way.
 */
#include "PngFiles.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include "CStreamFiles.h"
#include "LibraryFailures.h"

namespace testing_support {
namespace {

const std::string Signature("\x89PNG\r\n\x1a\n", 8);

// Samples per pixel. Gray and palette pictures share the default: a palette pixel is one index.
int Channels(int colourType) {
    switch (colourType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

// Packs one row of samples as PNG stores them: from the high bit down below 8 bits, high byte first at 16.
void Pack(const PngLayout& l, const std::uint16_t* samples, std::size_t count, png_bytep row, std::size_t rowBytes) {
    // Depths below 8 are ORed into the row, so what the row before left there must go first; the
    // unused bits of the last byte stay zero too.
    std::fill(row, row + rowBytes, png_byte{0});
    const std::size_t depth = static_cast<std::size_t>(l.bitDepth);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t v = samples[i];
        const std::size_t bit = i * depth;
        if (depth == 16) {
            row[bit / 8] = static_cast<png_byte>(v >> 8);
            row[bit / 8 + 1] = static_cast<png_byte>(v & 0xFF);
        } else {
            // At 2 bits, sample 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4. At 8
            // bits the shift is 0. The mask drops the bits of a sample too large for the depth,
            // which would spill into its neighbours.
            row[bit / 8] = static_cast<png_byte>(row[bit / 8] | ((v & ((1u << depth) - 1)) << (8 - depth - bit % 8)));
        }
    }
}

std::size_t RowBytes(const PngLayout& l) {
    // Rounded up to whole bytes: 11 gray pixels of 2 bits are 22 bits, (22 + 7) / 8 = 3 bytes.
    return (static_cast<std::size_t>(l.width) * static_cast<std::size_t>(Channels(l.colourType)) *
                static_cast<std::size_t>(l.bitDepth) + 7) / 8;
}

// The rows of `rowAt`'s samples, packed; `samples` keeps the row before between the calls.
PngBytesAt PackedRows(const PngLayout& l, const PngRowAt& rowAt, PngSamples& samples) {
    // Holds references, so the layout, the callback and the samples must outlive the returned
    // function. The callback must leave no more than one row of samples, since Pack writes as many
    // as the vector holds into a buffer of RowBytes.
    return [&l, &rowAt, &samples](int y, std::uint8_t* row) {
        rowAt(y, samples);
        Pack(l, samples.data(), samples.size(), row, RowBytes(l));
    };
}

// Frees libpng's structs on the way out of Write, by return or by exception. Pointers that are
// still null are accepted.
struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, &info); }
};

// The libpng calls of one file, behind their setjmp; no object with a destructor lives in this frame
// between it and the calls. False when libpng failed.
bool WriteWithLibpng(png_structp png, png_infop info, std::FILE* file, const PngLayout& l, const PngBytesAt* rowAt,
                     png_bytep row, std::vector<png_color>* palette, std::vector<png_byte>* opacity) {
    // An error inside any libpng call below comes back here as a second, nonzero return. The
    // vectors belong to Write and come in as pointers, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_benign_errors(png, 1);  // palette indices beyond the palette are written as given
    png_set_IHDR(png, info, static_cast<png_uint_32>(l.width), static_cast<png_uint_32>(l.height), l.bitDepth,
                 l.colourType, l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette->empty()) png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
    if (!opacity->empty()) png_set_tRNS(png, info, opacity->data(), static_cast<int>(opacity->size()), nullptr);
    if (!l.transparent.empty()) {
        png_color_16 colour{};
        // libpng takes the gray field for a gray picture and the three colour fields for an RGB
        // one, so setting gray in both cases does no harm.
        colour.gray = l.transparent[0];
        if (l.transparent.size() == 3) {
            colour.red = l.transparent[0];
            colour.green = l.transparent[1];
            colour.blue = l.transparent[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    if (l.gamma > 0) png_set_gAMA(png, info, l.gamma);
    if (l.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (!l.iccProfile.empty()) {
        png_set_iCCP(png, info, "profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(l.iccProfile.data()), static_cast<png_uint_32>(l.iccProfile.size()));
    }
    png_write_info(png, info);
    // Seven passes for Adam7, otherwise one. Without this call libpng would expect rows already
    // reduced to the pixels of their pass.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < l.height; ++y) {
            (*rowAt)(y, row);
            png_write_row(png, row);
        }
    }
    png_write_end(png, info);
    return true;
}

void Write(std::FILE* file, const PngLayout& l, const PngBytesAt& rowAt) {
    std::vector<png_byte> row(RowBytes(l));
    std::vector<png_color> palette;
    for (const std::uint32_t c : l.palette) {
        palette.push_back({static_cast<png_byte>(c & 0xFF), static_cast<png_byte>((c >> 8) & 0xFF),
                           static_cast<png_byte>((c >> 16) & 0xFF)});
    }
    std::vector<png_byte> opacity(l.paletteOpacity.begin(), l.paletteOpacity.end());
    // Stays the message when libpng cannot even create its structs. Declared before `structs`, it
    // outlives the png struct that keeps its address for the error callbacks.
    std::string message = "out of memory";
    WriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, PngFailed, PngWarned);
    structs.info = structs.png ? png_create_info_struct(structs.png) : nullptr;
    // A failed png struct leaves info null as well, so one test covers both. The throw happens
    // here, after the frame with the setjmp has returned.
    if (!structs.info ||
        !WriteWithLibpng(structs.png, structs.info, file, l, &rowAt, row.data(), &palette, &opacity)) {
        throw std::runtime_error("libpng: " + message);
    }
}

// Reads a big-endian number; four bytes must be there from `at`. The casts to unsigned char keep a
// byte of 0x80 or more from being sign-extended over the higher ones.
std::uint32_t Uint32At(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

}  // namespace

// `samples` must hold width * channels * height values: row y is read from y * rowSamples on, with
// no check, and again in each pass of an interlaced picture.
std::string PngFile(const PngLayout& layout, const PngSamples& samples) {
    const std::size_t rowSamples = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(Channels(layout.colourType));
    const PngBytesAt packed = [&](int y, std::uint8_t* row) {
        Pack(layout, samples.data() + static_cast<std::size_t>(y) * rowSamples, rowSamples, row, RowBytes(layout));
    };
    return BytesThroughCStream([&](std::FILE* stream) { Write(stream, layout, packed); });
}

void WritePng(const std::string& path, const PngLayout& layout, const PngRowAt& row) {
    // One vector serves all rows, empty at the first call of `row`, which must size it.
    PngSamples samples;
    WritePng(path, layout, PackedRows(layout, row, samples));
}

void WritePng(const std::string& path, const PngLayout& layout, const PngBytesAt& row) {
    WriteThroughCStream(path, [&](std::FILE* file) { Write(file, layout, row); });
}

// Neither the signature nor the CRCs are checked, and badCrc stays false, so chunks put together
// again get matching CRCs.
std::vector<PngChunk> PngChunks(const std::string& file) {
    std::vector<PngChunk> chunks;
    std::size_t at = Signature.size();
    // Length, type and CRC take 12 bytes, the least a chunk can have. This test also keeps the
    // subtraction below from wrapping, so a huge claimed length ends the loop.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = Uint32At(file, at);
        if (length > file.size() - at - 12) break;
        chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

std::string PngUint32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 8) & 0xFF),
            static_cast<char>(value & 0xFF)};
}

std::string Deflated(const std::string& data) {
    // The bound covers the worst case, so the output fits. `size` goes in as the capacity and
    // comes back as the length used.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

std::string PngOfChunks(const std::vector<PngChunk>& chunks) {
    std::string file = Signature;
    for (const PngChunk& chunk : chunks) {
        // A chunk's CRC covers its type and data but not its length.
        const std::string typed = chunk.type + chunk.data;
        file += PngUint32(static_cast<std::uint32_t>(chunk.data.size())) + typed;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
        file += PngUint32(chunk.badCrc ? crc ^ 1 : crc);
    }
    return file;
}

// The two zero bytes are the compression and filter methods, at offsets 10 and 11, and the
// interlace byte is at 12. Nothing is checked, so impossible headers can be made too.
std::string PngHeaderData(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, bool interlaced) {
    return PngUint32(width) + PngUint32(height) + static_cast<char>(bitDepth) + static_cast<char>(colourType) +
           std::string(2, '\0') + static_cast<char>(interlaced ? 1 : 0);
}

std::string BlackPng(std::uint32_t width, std::uint32_t height) {
    constexpr std::size_t ChunkSize = 16 * 1024;
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 9, Z_RLE) != Z_OK) throw std::runtime_error("deflateInit2 failed");
    const std::string zeros(1 << 20, '\0');
    std::vector<PngChunk> chunks{{"IHDR", PngHeaderData(width, height, 8, 0, false)}};
    std::string compressed(ChunkSize, '\0');
    // Counted in 64 bits, as large pictures exceed 32. For 1024 x 1024 it is 1024 * 1025 = 1049600
    // bytes: one piece of 1048576, then 1024 with Z_FINISH.
    std::uint64_t left = std::uint64_t{height} * (std::uint64_t{width} + 1);  // each row: filter 0, pixels
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const std::uint64_t piece = std::min<std::uint64_t>(left, zeros.size());
        // The same zeros feed every piece; deflate does not write to its input, whatever the
        // pointer type says.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(piece);
        left -= piece;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
            stream.avail_out = static_cast<uInt>(compressed.size());
            status = deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            const std::size_t made = compressed.size() - stream.avail_out;
            if (made > 0) chunks.push_back({"IDAT", compressed.substr(0, made)});
        } while (stream.avail_out == 0 || (left == 0 && status != Z_STREAM_END));
    }
    deflateEnd(&stream);
    chunks.push_back({"IEND", ""});
    return PngOfChunks(chunks);
}

}  // namespace testing_support
