#include "JpegFiles.h"

#include <jpeglib.h>

#include <csetjmp>
#include <stdexcept>
#include <vector>

#include "CStreamFiles.h"
#include "LibraryFailures.h"

namespace testing_support {
namespace {

int Components(JpegColours colours) {
    switch (colours) {
        case JpegColours::Gray: return 1;
        case JpegColours::TwoComponents: return 2;
        case JpegColours::Cmyk:
        case JpegColours::Ycck: return 4;
        default: return 3;
    }
}

J_COLOR_SPACE InputColourSpace(JpegColours colours) {
    switch (colours) {
        case JpegColours::Gray: return JCS_GRAYSCALE;
        case JpegColours::TwoComponents: return JCS_UNKNOWN;
        case JpegColours::Cmyk:
        case JpegColours::Ycck: return JCS_CMYK;
        default: return JCS_RGB;
    }
}

struct Compression {
    jpeg_compress_struct info{};
    JpegFailure failure{};
    Compression() {
        info.err = jpeg_std_error(&failure.manager);
        failure.manager.error_exit = JpegFailed;
    }
    ~Compression() { jpeg_destroy_compress(&info); }
};

// The libjpeg calls of one file, behind their setjmp; no object with a destructor lives in this frame
// between it and the calls. False when libjpeg failed, its message in the compression's failure.
bool Compress(Compression& c, std::FILE* file, const JpegLayout& layout, const JpegRowAt& rowAt, JSAMPLE* row) {
    jpeg_compress_struct& info = c.info;
    if (setjmp(c.failure.back)) return false;
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(layout.width);
    info.image_height = static_cast<JDIMENSION>(layout.height);
    info.input_components = Components(layout.colours);
    info.in_color_space = InputColourSpace(layout.colours);
    jpeg_set_defaults(&info);
    if (layout.colours == JpegColours::Cmyk) jpeg_set_colorspace(&info, JCS_CMYK);
    if (layout.colours == JpegColours::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, layout.quality, TRUE);
    info.comp_info[0].h_samp_factor = layout.hSampling;
    info.comp_info[0].v_samp_factor = layout.vSampling;
    info.arith_code = layout.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = layout.restartRows;
    if (layout.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (!layout.app1.empty()) {
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(layout.app1.data()),
                          static_cast<unsigned>(layout.app1.size()));
    }
    while (info.next_scanline < info.image_height) {
        rowAt(static_cast<int>(info.next_scanline), row);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

void Compress(std::FILE* file, const JpegLayout& layout, const JpegRowAt& rowAt) {
    std::vector<JSAMPLE> row(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(Components(layout.colours)));
    Compression compression;
    if (!Compress(compression, file, layout, rowAt, row.data())) {
        throw std::runtime_error(std::string("libjpeg: ") + compression.failure.message);
    }
}

JpegRowAt RowsOfPixels(const JpegLayout& layout, const JpegPixelAt& pixel) {
    const int components = Components(layout.colours);
    return [&layout, &pixel, components](int y, std::uint8_t* row) {
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t value = pixel(x, y);
            for (int c = 0; c < components; ++c) *row++ = static_cast<std::uint8_t>(value >> (8 * c));
        }
    };
}

void Append16(std::string& out, unsigned value, bool bigEndian) {
    const char high = static_cast<char>(value >> 8);
    const char low = static_cast<char>(value & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

void Append32(std::string& out, unsigned value, bool bigEndian) {
    Append16(out, bigEndian ? value >> 16 : value & 0xFFFF, bigEndian);
    Append16(out, bigEndian ? value & 0xFFFF : value >> 16, bigEndian);
}

}  // namespace

std::string JpegFile(const JpegLayout& layout, const JpegPixelAt& pixel) {
    const JpegRowAt rows = RowsOfPixels(layout, pixel);
    return BytesThroughCStream([&](std::FILE* stream) { Compress(stream, layout, rows); });
}

void WriteJpeg(const std::string& path, const JpegLayout& layout, const JpegPixelAt& pixel) {
    WriteJpeg(path, layout, RowsOfPixels(layout, pixel));
}

void WriteJpeg(const std::string& path, const JpegLayout& layout, const JpegRowAt& row) {
    WriteThroughCStream(path, [&](std::FILE* file) { Compress(file, layout, row); });
}

std::string WithApp1(const std::string& jpeg, const std::string& payload) {
    std::string segment = "\xFF\xE1";
    Append16(segment, static_cast<unsigned>(payload.size() + 2), true);
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

std::string ExifOrientationBlock(int orientation, bool bigEndian) {
    std::string block("Exif\0\0", 6);
    block += bigEndian ? "MM" : "II";
    Append16(block, 42, bigEndian);
    Append32(block, 8, bigEndian);  // IFD0 right after the header
    Append16(block, 1, bigEndian);  // one entry
    Append16(block, 0x0112, bigEndian);
    Append16(block, 3, bigEndian);  // SHORT
    Append32(block, 1, bigEndian);
    Append16(block, static_cast<unsigned>(orientation), bigEndian);
    Append16(block, 0, bigEndian);
    Append32(block, 0, bigEndian);  // no IFD1
    return block;
}

}  // namespace testing_support
