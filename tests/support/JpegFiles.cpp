/*
 * Makes JPEG data in two ways: by driving libjpeg's compressor a row at a time, and by putting
 * marker segments together byte by byte. Pixel callbacks are first turned into row callbacks, so
 * both kinds of writer end in the same compression routine, whose output goes to a file or to
 * memory through a C stream. A libjpeg error jumps back to that routine's setjmp and leaves as an
 * exception only from its caller. The segment builders share the helpers that append integers in a
 * chosen byte order.
 */
#include "JpegFiles.h"

#include <jpeglib.h>

#include <csetjmp>
#include <stdexcept>
#include <vector>

#include "CStreamFiles.h"
#include "LibraryFailures.h"

namespace testing_support {
namespace {

// Sizes the row buffer, steps through a pixel's bytes and tells libjpeg the input's width per
// pixel, so it must agree with InputColourSpace.
int Components(JpegColours colours) {
    switch (colours) {
        case JpegColours::Gray: return 1;
        case JpegColours::TwoComponents: return 2;
        case JpegColours::Cmyk:
        case JpegColours::Ycck: return 4;
        default: return 3;
    }
}

// What the rows hold, not what the file stores: YCCK files are fed CMYK and the default case RGB,
// and libjpeg converts. JCS_UNKNOWN passes two components through unconverted.
J_COLOR_SPACE InputColourSpace(JpegColours colours) {
    switch (colours) {
        case JpegColours::Gray: return JCS_GRAYSCALE;
        case JpegColours::TwoComponents: return JCS_UNKNOWN;
        case JpegColours::Cmyk:
        case JpegColours::Ycck: return JCS_CMYK;
        default: return JCS_RGB;
    }
}

// `info.err` points into this same object's `failure`, so a copied or moved Compression would
// still report into the old one.
struct Compression {
    jpeg_compress_struct info{};
    JpegFailure failure{};
    Compression() {
        info.err = jpeg_std_error(&failure.manager);
        // Set after jpeg_std_error, which fills in a handler that ends the process.
        failure.manager.error_exit = JpegFailed;
    }
    // Also right when jpeg_create_compress failed or never ran: `info` starts zeroed, and libjpeg
    // skips the release when there is no memory manager.
    ~Compression() { jpeg_destroy_compress(&info); }
};

// The libjpeg calls of one file, behind their setjmp; no object with a destructor lives in this frame
// between it and the calls. False when libjpeg failed, its message in the compression's failure.
bool Compress(Compression& c, std::FILE* file, const JpegLayout& layout, const JpegRowAt& rowAt, JSAMPLE* row,
              const std::vector<jpeg_scan_info>& script) {
    jpeg_compress_struct& info = c.info;
    if (setjmp(c.failure.back)) return false;
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(layout.width);
    info.image_height = static_cast<JDIMENSION>(layout.height);
    info.input_components = Components(layout.colours);
    info.in_color_space = InputColourSpace(layout.colours);
    // Needs the input colour space set above, and resets the parameters, so every choice of the
    // layout's own follows it.
    jpeg_set_defaults(&info);
    if (layout.colours == JpegColours::Cmyk) jpeg_set_colorspace(&info, JCS_CMYK);
    if (layout.colours == JpegColours::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, layout.quality, TRUE);
    // After the colour space calls, which set sampling factors of their own.
    info.comp_info[0].h_samp_factor = layout.hSampling;
    info.comp_info[0].v_samp_factor = layout.vSampling;
    info.arith_code = layout.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = layout.restartRows;
    // Builds its script from the components and colour space chosen so far; a script of the
    // layout's own, below, then takes its place.
    if (layout.progressive) jpeg_simple_progression(&info);
    if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    if (!layout.app1.empty()) {
        // libjpeg takes extra markers only between jpeg_start_compress, which writes the leading
        // segments, and the first row.
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(layout.app1.data()),
                          static_cast<unsigned>(layout.app1.size()));
    }
    // jpeg_write_scanlines advances next_scanline, so the one row buffer is refilled for each
    // line.
    while (info.next_scanline < info.image_height) {
        rowAt(static_cast<int>(info.next_scanline), row);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

void Compress(std::FILE* file, const JpegLayout& layout, const JpegRowAt& rowAt) {
    // The row and the script live here rather than beside the setjmp, where a jump could skip
    // their destructors; libjpeg reads both until the inner call returns.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(Components(layout.colours)));
    std::vector<jpeg_scan_info> script;
    for (const JpegScan& scan : layout.scans) {
        jpeg_scan_info& entry = script.emplace_back();
        entry.comps_in_scan = static_cast<int>(scan.components.size());
        // The copy stops at the array's end, but comps_in_scan keeps the full count, so libjpeg
        // refuses a scan of too many components.
        for (std::size_t i = 0; i < scan.components.size() && i < MAX_COMPS_IN_SCAN; ++i) entry.component_index[i] = scan.components[i];
        entry.Ss = scan.Ss;
        entry.Se = scan.Se;
        entry.Ah = scan.Ah;
        entry.Al = scan.Al;
    }
    Compression compression;
    if (!Compress(compression, file, layout, rowAt, row.data(), script)) {
        throw std::runtime_error(std::string("libjpeg: ") + compression.failure.message);
    }
}

JpegRowAt RowsOfPixels(const JpegLayout& layout, const JpegPixelAt& pixel) {
    const int components = Components(layout.colours);
    // Holds references to `layout` and `pixel`, so both must outlive the returned function.
    return [&layout, &pixel, components](int y, std::uint8_t* row) {
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t value = pixel(x, y);
            // Lowest byte first: 0x332211 with three components gives 0x11, 0x22, 0x33.
            for (int c = 0; c < components; ++c) *row++ = static_cast<std::uint8_t>(value >> (8 * c));
        }
    };
}

// Only the low 16 bits are kept. 0x0112 becomes 01 12 in big-endian order and 12 01 in
// little-endian.
void Append16(std::string& out, unsigned value, bool bigEndian) {
    const char high = static_cast<char>(value >> 8);
    const char low = static_cast<char>(value & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

void Append32(std::string& out, unsigned value, bool bigEndian) {
    // The half that comes first depends on the order too: 8 becomes 00 00 00 08 or 08 00 00 00.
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
    // A segment's length counts its own two bytes but not the marker: a payload of 32 bytes gives
    // 34. The field has 16 bits, so a payload may have at most 65533 bytes.
    Append16(segment, static_cast<unsigned>(payload.size() + 2), true);
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

std::string WithApp1Segments(const std::string& jpeg, const std::string& payload, int count) {
    std::string segment = "\xFF\xE1";
    Append16(segment, static_cast<unsigned>(payload.size() + 2), true);
    segment += payload;
    // The first two bytes are the start-of-image marker; a count of 0 gives `jpeg` back unchanged.
    std::string file = jpeg.substr(0, 2);
    file.reserve(jpeg.size() + segment.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) file += segment;
    return file + jpeg.substr(2);
}

std::string JpegOfEmptyScans(ScanCoding coding, int width, int height, int scans) {
    const bool baseline = coding == ScanCoding::Baseline;
    std::string file = "\xFF\xD8";
    // One quantization table of ones.
    file += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    // The frame: 8 bits, the size, then each component's id, sampling factors and table.
    file += baseline ? "\xFF\xC0" : coding == ScanCoding::Progressive ? "\xFF\xC2" : "\xFF\xCA";
    const int components = baseline ? 3 : 1;
    // Eight bytes for the length itself, precision, height, width and component count, then three
    // per component: 17 for baseline, 11 otherwise. Height precedes width, and each must fit 16
    // bits.
    Append16(file, static_cast<unsigned>(8 + 3 * components), true);
    file += '\x08';
    Append16(file, static_cast<unsigned>(height), true);
    Append16(file, static_cast<unsigned>(width), true);
    file += static_cast<char>(components);
    // The explicit lengths keep the zero bytes, at which a plain literal would end. 0x22 is 2 x 2
    // sampling, 0x11 is 1 x 1.
    file += baseline ? std::string("\x01\x22\x00\x02\x11\x00\x03\x11\x00", 9) : std::string("\x01\x11\x00", 3);
    // Huffman tables (arithmetic coding has none): a DC one, and for baseline scans an AC one, each of
    // one code of one bit.
    const std::string oneCode = std::string(1, '\x01') + std::string(15, '\x00') + std::string(1, '\x00');
    // The length 0x14 is 20: two for itself, one for table class and number, 16 code counts and
    // one symbol.
    if (coding != ScanCoding::ArithmeticProgressive) file += std::string("\xFF\xC4\x00\x14\x00", 5) + oneCode;
    if (baseline) file += std::string("\xFF\xC4\x00\x14\x10", 5) + oneCode;
    for (int scan = 0; scan < scans; ++scan) {
        // One component, tables 0, then Ss, Se and Ah | Al: all of a baseline block, the DC of a
        // progressive one.
        file += std::string("\xFF\xDA\x00\x08\x01", 5);
        // Component ids start at 1, so baseline scans take 1, 2, 3, 1 and so on, while the
        // one-component files repeat 1.
        file += static_cast<char>(1 + scan % components);
        file += std::string("\x00\x00", 2);
        file += baseline ? '\x3F' : '\x00';
        file += '\x00';
    }
    return file + "\xFF\xD9";
}

std::string ExifOrientationBlock(int orientation, bool bigEndian) {
    std::string block("Exif\0\0", 6);
    block += bigEndian ? "MM" : "II";
    Append16(block, 42, bigEndian);
    // Offsets count from the byte order mark, not from "Exif": two bytes of mark, two of 42 and
    // four of offset make 8.
    Append32(block, 8, bigEndian);  // IFD0 right after the header
    Append16(block, 1, bigEndian);  // one entry
    Append16(block, 0x0112, bigEndian);
    Append16(block, 3, bigEndian);  // SHORT
    Append32(block, 1, bigEndian);
    Append16(block, static_cast<unsigned>(orientation), bigEndian);
    // The value field has four bytes and a SHORT fills the first two in either byte order, so this
    // pads the rest.
    Append16(block, 0, bigEndian);
    Append32(block, 0, bigEndian);  // no IFD1
    return block;
}

}  // namespace testing_support
