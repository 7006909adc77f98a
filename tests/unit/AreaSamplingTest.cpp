// Averaging, lcdtool's --sample area, through every decoder of our own: pictures whose means are known,
// each format's averaged copy against the definition (AreaReference.h) applied to its full decode, a
// JPEG against libjpeg's own scaled decode in every orientation, opacity weighted, enlarging as nearest
// sampling does it, every seed of the fuzzers alike in both samplings, and the stop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AreaReference.h"
#include "BitmapFiles.h"
#include "JpegFiles.h"
#include "LibraryFailures.h"
#include "PngFiles.h"
#include "decoders/AreaSampling.h"
#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/bitmap/BitmapReader.h"
#include "decoders/carray/CArrayReader.h"
#include "decoders/jpeg/JpegReader.h"
#include "decoders/jpeg/Orientation.h"
#include "decoders/netpbm/PbmReader.h"
#include "decoders/png/PngReader.h"
#include "decoders/xbm/XbmReader.h"
#include "preview/PictureLoader.h"

using decoders::StretchSampling;
using decoders::StretchedPicture;
using testing_support::ReferenceAverage;

namespace {

constexpr std::uint64_t NoLimit = ~std::uint64_t{0};
constexpr int Width = 168;
constexpr int Height = 96;

using Reader = StretchedPicture (*)(std::istream&, std::uint64_t, int, int, std::uint64_t, StretchSampling);

StretchedPicture Read(Reader read, const std::string& bytes, int width, int height, StretchSampling sampling) {
    std::istringstream in(bytes);
    return read(in, bytes.size(), width, height, NoLimit, sampling);
}

StretchedPicture Averaged(Reader read, const std::string& bytes) {
    return Read(read, bytes, Width, Height, StretchSampling::Area);
}

// --- the areas ---

struct SpansCase {
    int targets;
    std::uint64_t sources;
    std::vector<std::uint64_t> begins;
    std::vector<std::uint64_t> ends;
};

// A source pixel that an exact boundary cuts counts for the later target; each source pixel in one
// area; enlarged, each target's area is the pixel under its centre.
TEST(AreaSpans, CutAtWholePixelsAndPickTheCentreWhenEnlarging) {
    const SpansCase cases[] = {
        {2, 3, {0, 1}, {1, 3}},            // boundary at 1.5: pixel 1 is the second target's
        {3, 5, {0, 1, 3}, {1, 3, 5}},      // boundaries at 1.67 and 3.33
        {3, 6, {0, 2, 4}, {2, 4, 6}},
        {3, 3, {0, 1, 2}, {1, 2, 3}},
        {4, 3, {0, 1, 1, 2}, {1, 2, 2, 3}},  // enlarged: pixel 1 shown twice
    };
    for (const SpansCase& c : cases) {
        const decoders::AreaSpans spans(c.targets, c.sources);
        std::vector<std::uint64_t> begins, ends;
        for (int t = 0; t < spans.Targets(); ++t) {
            begins.push_back(spans.Begin(t));
            ends.push_back(spans.End(t));
        }
        EXPECT_EQ(begins, c.begins) << c.sources << " over " << c.targets;
        EXPECT_EQ(ends, c.ends) << c.sources << " over " << c.targets;
    }
}

// --- pictures whose means are known ---

// A checkerboard of single black and white pixels, 336 x 192, in each format of our own: every 2 x 2
// area holds two of each, 127.5, which rounds up.
TEST(AreaSampling, CheckerboardAtTwiceThePreviewIsUniformGray128) {
    constexpr int W = 2 * Width, H = 2 * Height;
    auto black = [](int x, int y) { return (x + y) % 2 == 0; };
    std::string pbm = "P4\n336 192\n", xbm = "#define c_width 336\n#define c_height 192\nstatic char c_bits[] = {\n";
    std::vector<std::uint32_t> indices, colours;
    testing_support::PngSamples graySamples;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; x += 8) {
            int msbFirst = 0, lsbFirst = 0;
            for (int b = 0; b < 8; ++b) {
                msbFirst |= black(x + b, y) ? 0x80 >> b : 0;
                lsbFirst |= black(x + b, y) ? 1 << b : 0;
            }
            pbm += static_cast<char>(msbFirst);
            xbm += std::to_string(lsbFirst) + (y == H - 1 && x == W - 8 ? "};\n" : ",");
        }
        for (int x = 0; x < W; ++x) {
            indices.push_back(black(x, y) ? 0 : 1);
            colours.push_back(black(x, y) ? ColourBlack : ColourWhite);
            graySamples.push_back(black(x, y) ? 0 : 1);
        }
    }
    testing_support::BitmapLayout oneBit;
    oneBit.width = W, oneBit.height = H, oneBit.bitsPerPixel = 1, oneBit.palette = {ColourBlack, ColourWhite};
    testing_support::BitmapLayout rgb = oneBit;
    rgb.bitsPerPixel = 24, rgb.palette.clear();
    testing_support::BitmapLayout rle = oneBit;
    rle.bitsPerPixel = 4, rle.compression = 2;
    testing_support::PngLayout grayPng;
    grayPng.width = W, grayPng.height = H, grayPng.colourType = 0, grayPng.bitDepth = 1;
    testing_support::PngLayout interlaced = grayPng;
    interlaced.interlaced = true;

    const std::pair<const char*, StretchedPicture> pictures[] = {
        {"pbm", Averaged(decoders::ReadPbmStretched, pbm)},
        {"xbm", Averaged(decoders::ReadXbmStretched, xbm)},
        {"bmp 1 bit", Averaged(decoders::ReadBitmapStretched, testing_support::BitmapFile(oneBit, indices))},
        {"bmp rle4", Averaged(decoders::ReadBitmapStretched, testing_support::BitmapFile(rle, indices))},
        {"bmp 24 bits", Averaged(decoders::ReadBitmapStretched, testing_support::BitmapFile(rgb, colours))},
        {"png 1-bit gray", Averaged(decoders::ReadPngStretched, testing_support::PngFile(grayPng, graySamples))},
        {"png interlaced", Averaged(decoders::ReadPngStretched, testing_support::PngFile(interlaced, graySamples))},
    };
    for (const auto& [name, picture] : pictures) {
        EXPECT_EQ(picture.colours, std::vector<ColourValue>(Width * Height, 0x808080)) << name;
        EXPECT_TRUE(picture.opacity.empty()) << name;
    }
}

// Black, white, black into two: the first black alone, then the white and the black that the boundary
// at 1.5 cuts; across and down alike.
TEST(AreaSampling, PixelOnABoundaryCountsForTheLaterTarget) {
    const StretchedPicture across = Read(decoders::ReadPbmStretched, "P1\n3 1\n1 0 1\n", 2, 1, StretchSampling::Area);
    EXPECT_EQ(across.colours, (std::vector<ColourValue>{ColourBlack, 0x808080}));
    const StretchedPicture down = Read(decoders::ReadPbmStretched, "P1\n1 3\n1\n0\n1\n", 1, 2, StretchSampling::Area);
    EXPECT_EQ(down.colours, (std::vector<ColourValue>{ColourBlack, 0x808080}));
}

struct OpacityCase {
    const char* name;
    std::uint32_t left;  // colour | opacity << 24
    std::uint32_t right;
    ColourValue colour;
    std::uint8_t opacity;
};

void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.name; }

class WeightedByOpacity : public testing::TestWithParam<OpacityCase> {};

// Two pixels into one, from a PNG with alpha and a bitmap with an alpha mask: the colour weighted by
// opacity, the opacity the plain mean. Averaged without the weights, white and a faint black would give
// gray 128, and a transparent pixel's colour would show.
TEST_P(WeightedByOpacity, ColourIsWeightedOpacityIsTheMean) {
    const OpacityCase& c = GetParam();
    testing_support::PngLayout png;
    png.width = 2, png.colourType = 6;
    testing_support::PngSamples samples;
    for (const std::uint32_t pixel : {c.left, c.right}) {
        for (int shift = 0; shift < 32; shift += 8) samples.push_back(static_cast<std::uint16_t>((pixel >> shift) & 0xFF));
    }
    testing_support::BitmapLayout bmp;
    bmp.width = 2, bmp.bitsPerPixel = 32, bmp.compression = 3, bmp.headerSize = 124;
    bmp.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const std::pair<const char*, StretchedPicture> pictures[] = {
        {"png", Read(decoders::ReadPngStretched, testing_support::PngFile(png, samples), 1, 1, StretchSampling::Area)},
        {"bmp", Read(decoders::ReadBitmapStretched, testing_support::BitmapFile(bmp, {c.left, c.right}), 1, 1,
                     StretchSampling::Area)},
    };
    for (const auto& [name, picture] : pictures) {
        EXPECT_EQ(picture.colours, std::vector<ColourValue>{c.colour}) << name;
        EXPECT_EQ(picture.opacity, std::vector<std::uint8_t>{c.opacity}) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, WeightedByOpacity,
    testing::Values(
        // (255 * 255 + 0 * 85) / 340 = 191.25; (255 + 85) / 2 = 170
        OpacityCase{"white_and_faint_black", 0xFFFFFFFF, 0x55000000, 0xBFBFBF, 170},
        // the transparent green counts for nothing; 127.5 rounds up
        OpacityCase{"red_and_transparent_green", 0xFF0000FF, 0x0000FF00, 0x0000FF, 128},
        // nothing to weigh: the plain mean, (255 + 0x56) / 2 and so on
        OpacityCase{"both_transparent", 0x00FFFFFF, 0x00123456, ColourOf(171, 154, 137), 0},
        // (10 * 1 + 40 * 2) / 3 = 30 in each channel; 1.5 rounds up
        OpacityCase{"two_faint_grays", 0x010A0A0A, 0x02282828, 0x1E1E1E, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// --- each format against the definition, from its own full decode ---

// Colours (and opacities) that differ from pixel to pixel and from row to row, so that an area taken
// from the wrong pixels shows.
std::uint32_t Busy(int x, int y) {
    const auto h = static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u ^ (x * y) * 97u);
    return (h >> 7) & 0xFFFFFF;
}

using FileOf = std::function<std::string(int width, int height)>;

struct FormatCase {
    const char* name;
    Reader read;
    FileOf file;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

FileOf BitmapOf(int bpp, std::uint32_t compression = 0, bool topDown = false, std::array<std::uint32_t, 4> masks = {}) {
    return [=](int width, int height) {
        testing_support::BitmapLayout l;
        l.width = width, l.height = height, l.bitsPerPixel = bpp, l.compression = compression, l.topDown = topDown;
        l.masks = masks;
        if (masks[3] != 0) l.headerSize = 124;
        const std::uint32_t entries = bpp <= 8 ? 1u << bpp : 0;
        for (std::uint32_t i = 0; i < entries; ++i) l.palette.push_back(Busy(static_cast<int>(i), 7));
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Runs of one index, for the run-length layouts to code as runs.
                const std::uint32_t value = Busy(x / 3, y);
                pixels.push_back(entries > 0 ? value % entries : masks[3] != 0 ? value | (Busy(y, x) & 0xFF) << 24 : value);
            }
        }
        return testing_support::BitmapFile(l, pixels);
    };
}

FileOf PngOf(int colourType, int bitDepth, bool interlaced = false, bool transparency = false) {
    return [=](int width, int height) {
        testing_support::PngLayout l;
        l.width = width, l.height = height, l.colourType = colourType, l.bitDepth = bitDepth, l.interlaced = interlaced;
        const std::uint32_t top = (1u << bitDepth) - 1;
        if (colourType == 3) {
            for (std::uint32_t i = 0; i <= top; ++i) l.palette.push_back(Busy(static_cast<int>(i), 3));
            if (transparency) l.paletteOpacity = {0, 64, 128, 200};
        } else if (transparency && colourType == 0) {
            l.transparent = {static_cast<std::uint16_t>(top / 3)};
        }
        const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
        testing_support::PngSamples samples;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t h = Busy(x, y);
                for (int c = 0; c < channels; ++c) samples.push_back(static_cast<std::uint16_t>((h >> (5 * c)) & top));
            }
        }
        return testing_support::PngFile(l, samples);
    };
}

std::string Pbm(int width, int height, bool plain) {
    std::string file = std::string(plain ? "P1\n" : "P4\n") + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) {
        int byte = 0;
        for (int x = 0; x < width; ++x) {
            const bool dark = Busy(x, y) % 3 == 0;
            if (plain) file += dark ? "1 " : "0 ";
            byte |= dark ? 0x80 >> (x % 8) : 0;
            if (!plain && (x % 8 == 7 || x == width - 1)) file += static_cast<char>(byte), byte = 0;
        }
        if (plain) file += "\n";
    }
    return file;
}

std::string Xbm(int width, int height) {
    std::string file = "#define b_width " + std::to_string(width) + "\n#define b_height " + std::to_string(height) +
                       "\nstatic unsigned char b_bits[] = {\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 8) {
            int byte = 0;
            for (int b = 0; b < 8 && x + b < width; ++b) byte |= Busy(x + b, y) % 3 == 0 ? 1 << b : 0;
            file += std::to_string(byte) + ",";
        }
    }
    file.back() = '}';
    return file + ";\n";
}

class EachFormat : public testing::TestWithParam<FormatCase> {};

// Reduced in both directions by uneven ratios, reduced down and enlarged across, and enlarged both
// ways, where averaging is nearest sampling.
TEST_P(EachFormat, AveragedCopyIsTheMeanOfTheFullDecode) {
    const FormatCase& c = GetParam();
    for (const auto& [width, height] : {std::pair{500, 301}, {100, 300}, {40, 20}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const std::string file = c.file(width, height);
        const StretchedPicture full = Read(c.read, file, width, height, StretchSampling::Nearest);
        const StretchedPicture expected = ReferenceAverage(full, width, height, Width, Height);
        const StretchedPicture averaged = Averaged(c.read, file);
        EXPECT_EQ(averaged.colours, expected.colours);
        EXPECT_EQ(averaged.opacity, expected.opacity);
        if (width < Width && height < Height) {
            const StretchedPicture nearest = Read(c.read, file, Width, Height, StretchSampling::Nearest);
            EXPECT_EQ(averaged.colours, nearest.colours);
            EXPECT_EQ(averaged.opacity, nearest.opacity);
        }
    }
}

constexpr std::array<std::uint32_t, 4> Argb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

INSTANTIATE_TEST_SUITE_P(
    Formats, EachFormat,
    testing::Values(FormatCase{"bmp_24", decoders::ReadBitmapStretched, BitmapOf(24)},
                    FormatCase{"bmp_24_top_down", decoders::ReadBitmapStretched, BitmapOf(24, 0, true)},
                    FormatCase{"bmp_8", decoders::ReadBitmapStretched, BitmapOf(8)},
                    FormatCase{"bmp_4", decoders::ReadBitmapStretched, BitmapOf(4)},
                    FormatCase{"bmp_1", decoders::ReadBitmapStretched, BitmapOf(1)},
                    FormatCase{"bmp_16_565", decoders::ReadBitmapStretched, BitmapOf(16, 3, false, {0xF800, 0x07E0, 0x001F})},
                    FormatCase{"bmp_32_alpha", decoders::ReadBitmapStretched, BitmapOf(32, 3, false, Argb)},
                    FormatCase{"bmp_rle8", decoders::ReadBitmapStretched, BitmapOf(8, 1)},
                    FormatCase{"bmp_rle4", decoders::ReadBitmapStretched, BitmapOf(4, 2)},
                    FormatCase{"png_rgb", decoders::ReadPngStretched, PngOf(2, 8)},
                    FormatCase{"png_rgba", decoders::ReadPngStretched, PngOf(6, 8)},
                    FormatCase{"png_rgba_16_interlaced", decoders::ReadPngStretched, PngOf(6, 16, true)},
                    FormatCase{"png_gray_alpha", decoders::ReadPngStretched, PngOf(4, 8)},
                    FormatCase{"png_gray_2_transparent", decoders::ReadPngStretched, PngOf(0, 2, false, true)},
                    FormatCase{"png_palette_transparent_interlaced", decoders::ReadPngStretched, PngOf(3, 4, true, true)},
                    FormatCase{"pbm_raw", decoders::ReadPbmStretched, [](int w, int h) { return Pbm(w, h, false); }},
                    FormatCase{"pbm_plain", decoders::ReadPbmStretched, [](int w, int h) { return Pbm(w, h, true); }},
                    FormatCase{"xbm", decoders::ReadXbmStretched, Xbm}),
    [](const auto& info) { return std::string(info.param.name); });

// Skips (delta), ends of line and an early end of bitmap, which nearest sampling leaves colour 0 (the
// file of BitmapReaderTest's RunLengthSkipsLeaveColourZero): averaged, those pixels count as colour 0.
TEST(AreaSampling, RunLengthSkipsCountAsColourZero) {
    testing_support::BitmapLayout l;
    l.width = 4, l.height = 3, l.bitsPerPixel = 8, l.compression = 1;
    l.palette = {0x00FF00, 0x0000FF, 0xFF0000};
    std::string file = testing_support::BitmapFile(l, std::vector<std::uint32_t>(12, 0));
    file.resize(14 + 40 + 12);
    file += std::string("\x01\x01\x00\x02\x02\x00\x01\x02\x00\x00\x00\x02\x01\x01\x02\x01\x00\x01", 18);
    const StretchedPicture full = Read(decoders::ReadBitmapStretched, file, 4, 3, StretchSampling::Nearest);
    const StretchedPicture averaged = Read(decoders::ReadBitmapStretched, file, 3, 2, StretchSampling::Area);
    EXPECT_EQ(averaged.colours, ReferenceAverage(full, 4, 3, 3, 2).colours);
}

// A C array's frame is 84 x 48: the preview enlarges it 2 x 2 either way.
TEST(AreaSampling, CArrayFrameIsEnlargedAsNearestSamplingDoes) {
    std::string frame = "const unsigned char f[504] = {";
    for (int i = 0; i < 504; ++i) frame += std::to_string(Busy(i, 1) & 0xFF) + (i < 503 ? "," : "};\n");
    const StretchedPicture averaged = Averaged(decoders::ReadCArrayStretched, frame);
    EXPECT_EQ(averaged.colours, Read(decoders::ReadCArrayStretched, frame, Width, Height, StretchSampling::Nearest).colours);
}

// --- JPEG: libjpeg's scaled decode, averaged ---

// The JPEG decoded by libjpeg itself at eighths / 8, as Qt's reader sets libjpeg up otherwise (its
// defaults), into colour values; with its size.
struct Decoded {
    StretchedPicture picture;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// Between the setjmp and libjpeg's jump back nothing with a destructor is made: the caller holds it.
bool DecodeScaled(const std::string& file, unsigned eighths, Decoded& decoded, std::vector<JSAMPLE>& row,
                  testing_support::JpegFailure& failure) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = testing_support::JpegFailed;
    if (setjmp(failure.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = eighths;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    decoded.width = info.output_width;
    decoded.height = info.output_height;
    row.resize(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(info.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, rows, 1);
        for (std::size_t x = 0; x < info.output_width; ++x) {
            const JSAMPLE* p = row.data() + x * static_cast<std::size_t>(info.output_components);
            decoded.picture.colours.push_back(info.output_components == 1 ? ColourOf(p[0], p[0], p[0]) : ColourOf(p[0], p[1], p[2]));
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

Decoded ScaledDecode(const std::string& file, unsigned eighths) {
    Decoded decoded;
    std::vector<JSAMPLE> row;
    testing_support::JpegFailure failure{};
    if (!DecodeScaled(file, eighths, decoded, row, failure)) ADD_FAILURE() << failure.message;
    return decoded;
}

// `coded` as the orientation shows it, by the decoders' one definition of the orientations (which the
// nearest copy is held to against Qt's reader).
Decoded Turned(const Decoded& coded, decoders::jpeg::Orientation orientation) {
    const bool swapped = decoders::jpeg::SwapsSides(orientation);
    Decoded shown;
    shown.width = swapped ? coded.height : coded.width;
    shown.height = swapped ? coded.width : coded.height;
    for (std::uint64_t y = 0; y < shown.height; ++y) {
        for (std::uint64_t x = 0; x < shown.width; ++x) {
            const decoders::jpeg::Point at = decoders::jpeg::CodedPixel(orientation, {x, y}, coded.width, coded.height);
            shown.picture.colours.push_back(coded.picture.colours[at.y * coded.width + at.x]);
        }
    }
    return shown;
}

struct JpegCase {
    const char* name;
    int width;  // coded
    int height;
    int orientation;  // 1 to 8
    unsigned eighths;  // the reduction the reader should pick
    testing_support::JpegColours colours = testing_support::JpegColours::YCbCr;
    int hSampling = 2;
    int vSampling = 2;
    bool progressive = false;
};

void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.name; }

// Edges and blocks of colour everywhere, so that a pixel taken from the wrong place shows.
std::uint32_t Edgy(int x, int y) {
    return static_cast<std::uint32_t>((x / 3 + y) & 0xFF) | static_cast<std::uint32_t>((x * y / 97) & 0xFF) << 8 |
           (Busy(x / 16, y / 16) & 0xFF) << 16;
}

// Smooth, as most of a photo is: gradients with a mild texture, within 0 to 255 up to 1344 x 768.
std::uint32_t Smooth(int x, int y) {
    const auto texture = static_cast<std::uint32_t>((x ^ y) & 7);
    return (static_cast<std::uint32_t>(x / 6) + texture) | (static_cast<std::uint32_t>(y / 4) + texture) << 8 |
           (static_cast<std::uint32_t>((x + y) / 12 + 30) + texture) << 16;
}

std::string JpegOf(const JpegCase& c, const testing_support::JpegPixelAt& pixel = Edgy) {
    testing_support::JpegLayout layout;
    layout.width = c.width, layout.height = c.height, layout.colours = c.colours, layout.hSampling = c.hSampling;
    layout.vSampling = c.vSampling;
    layout.progressive = c.progressive;
    const std::string coded = testing_support::JpegFile(layout, pixel);
    return c.orientation == 1 ? coded : testing_support::WithApp1(coded, testing_support::ExifOrientationBlock(c.orientation, false));
}

class AveragedJpeg : public testing::TestWithParam<JpegCase> {};

// Exactly the mean of libjpeg's decode at the reduction expected: the largest that leaves at least the
// preview's 168 x 96 of the picture as shown, a shorter side whole, turned as its EXIF block says.
TEST_P(AveragedJpeg, IsTheMeanOfLibjpegsScaledDecodeTurnedUpright) {
    const JpegCase& c = GetParam();
    const std::string file = JpegOf(c);
    const auto orientation = static_cast<decoders::jpeg::Orientation>(c.orientation);
    const Decoded shown = Turned(ScaledDecode(file, c.eighths), orientation);
    const StretchedPicture averaged = Averaged(decoders::ReadJpegStretched, file);
    EXPECT_EQ(averaged.colours, ReferenceAverage(shown.picture, shown.width, shown.height, Width, Height).colours);
    EXPECT_TRUE(averaged.opacity.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Reductions, AveragedJpeg,
    testing::Values(JpegCase{"eighth", 1600, 1200, 1, 1}, JpegCase{"quarter", 1000, 600, 1, 2},
                    JpegCase{"half", 400, 300, 1, 4}, JpegCase{"none_for_a_side_shorter_than_the_target", 1000, 90, 1, 8},
                    JpegCase{"none_when_enlarged", 100, 50, 1, 8},
                    // 1/8 would leave 75 coded columns for the 96 rows shown.
                    JpegCase{"turned_right_by_its_shown_sides", 600, 1000, 6, 2},
                    JpegCase{"gray", 1400, 999, 1, 1, testing_support::JpegColours::Gray},
                    JpegCase{"chroma_422_progressive", 1203, 805, 1, 2, testing_support::JpegColours::YCbCr, 2, 1, true},
                    JpegCase{"chroma_444", 700, 701, 1, 2, testing_support::JpegColours::YCbCr, 1, 1},
                    JpegCase{"mirrored", 1203, 805, 2, 2}, JpegCase{"turned_180", 1203, 805, 3, 2},
                    JpegCase{"flipped", 1203, 805, 4, 2}, JpegCase{"transposed", 1203, 805, 5, 2},
                    JpegCase{"turned_right", 1203, 805, 6, 2}, JpegCase{"transversed", 1203, 805, 7, 2},
                    JpegCase{"turned_left", 1203, 805, 8, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The scaled inverse DCT is not the mean of the full decode, so here only a tolerance can hold: at 1/8
// a block's one pixel comes from its DC coefficient alone, where the full decode rounds and clamps each
// of its 64 pixels, and chroma is taken from its own reduced blocks rather than upsampled smoothly
// across them (at a sharp edge of colour the two differ by tens of levels). At 1344 x 768 each target
// pixel is one 8 x 8 block of the full picture, so that both means are over the same pixels; on a
// smooth picture they agree within 2 levels (gray exactly), where an area or a reduction taken wrongly
// is off by far more.
TEST(AveragedJpeg, IsWithinAFewLevelsOfTheMeanOfTheFullDecode) {
    for (const testing_support::JpegColours colours : {testing_support::JpegColours::YCbCr, testing_support::JpegColours::Gray}) {
        const std::string file = JpegOf({"photo", 1344, 768, 1, 1, colours}, Smooth);
        const StretchedPicture full = Read(decoders::ReadJpegStretched, file, 1344, 768, StretchSampling::Nearest);
        const StretchedPicture expected = ReferenceAverage(full, 1344, 768, Width, Height);
        const StretchedPicture averaged = Averaged(decoders::ReadJpegStretched, file);
        int most = 0;
        for (std::size_t i = 0; i < expected.colours.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>((averaged.colours[i] >> shift) & 0xFF);
                const int b = static_cast<int>((expected.colours[i] >> shift) & 0xFF);
                most = std::max(most, std::abs(a - b));
            }
        }
        EXPECT_LE(most, 2);
    }
}

// --- every seed of the fuzzers ---

class NoOtherFormats final : public preview::OtherFormats {
public:
    bool Knows(const std::string&) const override { return false; }
    preview::OtherFormatRead Read(int, const std::string&, int, int, StretchSampling) const override { return {}; }
    preview::OtherAnimationOpen OpenAnimation(int, const std::string&, int, int, decoders::StretchSampling) const override { return {}; }
};

// "loads" or the error's text.
std::string LoadOutcome(const std::string& path, StretchSampling sampling, StretchedPicture& picture) {
    try {
        picture = preview::LoadPictureStretched(path, path, 512, 512, NoOtherFormats(), sampling);
        return "loads";
    } catch (const decoders::PictureFileError& error) {
        return error.what();
    }
}

// Every damaged and odd file of the seed corpora is refused, or loads, alike in both samplings; the
// seeds but one are no larger than 512 x 512, so the averaged copy at that size is the nearest one.
TEST(AreaSampling, EverySeedLoadsOrIsRefusedAsWithNearestSampling) {
    const std::string larger = "large-baseline-no-data.jpg";  // 1024 x 1024, decoded at 1/2
    int loaded = 0;
    for (const char* corpus : {"picture", "png", "jpeg"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LCD_SOURCE_DIR) / "fuzz/corpus" / corpus)) {
            const std::string path = entry.path().string();
            SCOPED_TRACE(path);
            StretchedPicture nearest, averaged;
            const std::string outcome = LoadOutcome(path, StretchSampling::Nearest, nearest);
            EXPECT_EQ(LoadOutcome(path, StretchSampling::Area, averaged), outcome);
            if (outcome != "loads" || entry.path().filename() == larger) continue;
            ++loaded;
            EXPECT_EQ(averaged.colours, nearest.colours);
            EXPECT_EQ(averaged.opacity, nearest.opacity);
        }
    }
    EXPECT_GT(loaded, 50);
}

// --- the program's end ---

TEST(AreaSampling, StopsWhenTheProgramEnds) {
    struct ClearedAfterwards {
        ~ClearedAfterwards() { decoders::ClearDecodeStop(); }
    } cleared;
    const std::pair<const char*, std::pair<Reader, std::string>> files[] = {
        {"bmp", {decoders::ReadBitmapStretched, BitmapOf(24)(300, 200)}},
        {"bmp rle8", {decoders::ReadBitmapStretched, BitmapOf(8, 1)(300, 200)}},
        {"png", {decoders::ReadPngStretched, PngOf(2, 8)(300, 200)}},
        {"jpeg", {decoders::ReadJpegStretched, JpegOf({"stop", 300, 200, 1, 4})}},
        {"pbm", {decoders::ReadPbmStretched, Pbm(300, 200, false)}},
        {"xbm", {decoders::ReadXbmStretched, Xbm(300, 200)}},
    };
    decoders::RequestDecodeStop();
    for (const auto& [name, file] : files) {
        EXPECT_THROW(Averaged(file.first, file.second), decoders::DecodeStopped) << name;
    }
}

}  // namespace
