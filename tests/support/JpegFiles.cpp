#include "JpegFiles.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace testing_support {
namespace {

struct Compression {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    Compression() {
        info.err = jpeg_std_error(&errors);  // a fault in the test's own layout ends the test program
        jpeg_create_compress(&info);
    }
    ~Compression() { jpeg_destroy_compress(&info); }
};

void Compress(jpeg_compress_struct& info, const JpegLayout& layout, const JpegPixelAt& pixel) {
    const bool fourComponents = layout.colours == JpegColours::Cmyk || layout.colours == JpegColours::Ycck;
    const bool gray = layout.colours == JpegColours::Gray;
    info.image_width = static_cast<JDIMENSION>(layout.width);
    info.image_height = static_cast<JDIMENSION>(layout.height);
    const bool two = layout.colours == JpegColours::TwoComponents;
    info.input_components = gray ? 1 : two ? 2 : fourComponents ? 4 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : two ? JCS_UNKNOWN : fourComponents ? JCS_CMYK : JCS_RGB;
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
    std::vector<JSAMPLE> row(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(info.input_components));
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t value = pixel(x, y);
            for (int c = 0; c < info.input_components; ++c) {
                row[static_cast<std::size_t>(x * info.input_components + c)] = static_cast<JSAMPLE>(value >> (8 * c));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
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
    Compression compression;
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compression.info, &bytes, &size);
    Compress(compression.info, layout, pixel);
    std::string file(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return file;
}

void WriteJpeg(const std::string& path, const JpegLayout& layout, const JpegPixelAt& pixel) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path);
    Compression compression;
    jpeg_stdio_dest(&compression.info, file.get());
    Compress(compression.info, layout, pixel);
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
