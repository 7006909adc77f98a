// The PNG reader's own rules, beyond agreeing with Qt: the limits on a picture's size and on what its
// image data inflates to, judged right after IHDR; sizes that libpng's own limits or Qt would refuse;
// memory for a few rows whatever the picture's size; opacity only where the file has transparency;
// 16-bit RGB with tRNS, which Qt garbles; the stop at the program's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "PngFiles.h"
#include "ProbingBuffer.h"
#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/png/PngReader.h"

using testing_support::Deflated;
using testing_support::HeapInUse;
using testing_support::PngChunk;
using testing_support::PngFile;
using testing_support::ProbingBuffer;
using testing_support::PngHeaderData;
using testing_support::PngLayout;
using testing_support::PngOfChunks;
using testing_support::PngSamples;

namespace {

constexpr std::uint64_t NoLimit = ~std::uint64_t{0};

decoders::StretchedPicture Read(const std::string& bytes, int width = 168, int height = 96,
                                std::uint64_t limit = NoLimit) {
    std::istringstream in(bytes);
    return decoders::ReadPngStretched(in, bytes.size(), width, height, limit);
}

// What reading gives: "loads" or the error's text.
std::string Outcome(const std::string& bytes, std::uint64_t limit = NoLimit) {
    try {
        Read(bytes, 168, 96, limit);
        return "loads";
    } catch (const decoders::PictureFileError& error) {
        return error.what();
    }
}

// A gray picture of 1-bit samples whose rows are given as they are stored, each after its filter byte;
// written without libpng's writer, so that it may be as tall or as wide as PNG allows, cheaply.
std::string OneBitGray(std::uint32_t width, std::uint32_t height, const std::string& filteredRows) {
    return PngOfChunks({{"IHDR", PngHeaderData(width, height, 1, 0, false)}, {"IDAT", Deflated(filteredRows)}, {"IEND", ""}});
}

std::string RowsOf(std::uint32_t width, std::uint32_t height, char darkOrLight(std::uint32_t y)) {
    std::string rows;
    for (std::uint32_t y = 0; y < height; ++y) rows += '\0' + std::string((width + 7) / 8, darkOrLight(y));
    return rows;
}

struct LimitCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t limit;
    const char* outcome;
    int bitDepth = 1;
    int colourType = 0;
    bool interlaced = false;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// A light picture of 1-bit gray, interlaced, as libpng's writer stores it.
std::string LightInterlaced(int width, int height) {
    PngLayout l;
    l.colourType = 0;
    l.bitDepth = 1;
    l.width = width;
    l.height = height;
    l.interlaced = true;
    return PngFile(l, PngSamples(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1));
}

class Limits : public testing::TestWithParam<LimitCase> {};

// A valid picture beyond the limits is too large and says its size, never damaged; one at the limits
// loads. The file's rows are all light; one too large needs none, as no row is read, and one whose
// header passes but that holds no rows is damaged.
TEST_P(Limits, DecideBetweenLoadingAndTooLarge) {
    const LimitCase& c = GetParam();
    const bool loads = c.outcome == std::string("loads");
    std::string file;
    if (loads && c.interlaced) {
        file = LightInterlaced(static_cast<int>(c.width), static_cast<int>(c.height));
    } else {
        const std::string rows = loads ? RowsOf(c.width, c.height, [](std::uint32_t) { return '\xFF'; }) : "";
        file = PngOfChunks({{"IHDR", PngHeaderData(c.width, c.height, c.bitDepth, c.colourType, c.interlaced)},
                            {"IDAT", Deflated(rows)},
                            {"IEND", ""}});
    }
    EXPECT_EQ(Outcome(file, c.limit), c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Limits,
    testing::Values(
        LimitCase{"widest_row", 262144, 1, NoLimit, "loads"},
        LimitCase{"wider_than_a_row_may_be", 262145, 1, NoLimit, "Bild ist zu groß (262.145 × 1 Pixel)"},
        LimitCase{"at_the_pixels_asked_for", 1000, 1000, 1000000, "loads"},
        LimitCase{"beyond_the_pixels_asked_for", 1000, 1001, 1000000, "Bild ist zu groß (1000 × 1001 Pixel)"},
        // libpng refuses more than a million rows unless told otherwise, and Qt with it: as damaged.
        LimitCase{"taller_than_libpngs_default_limit", 3, 1100000, NoLimit, "loads"},
        LimitCase{"beyond_the_decoders_limit_when_asked_for_more", 32768, 32769, NoLimit,
                  "Bild ist zu groß (32.768 × 32.769 Pixel)"},
        // What the image data inflates to, each row 32 bytes more, may be 25/8 bytes a pixel asked for:
        // 204800 bytes for 65536 pixels, 34 bytes a row one pixel wide. Each pass's rows count.
        LimitCase{"one_pixel_wide_within_what_its_rows_may_inflate_to", 1, 6023, 65536, "loads"},
        LimitCase{"one_pixel_wide_beyond_what_its_rows_may_inflate_to", 1, 6024, 65536,
                  "Bild ist zu groß (1 × 6024 Pixel)"},
        LimitCase{"interlaced_within_what_its_passes_may_inflate_to", 8, 3208, 65536, "loads", 1, 0, true},
        LimitCase{"interlaced_beyond_what_its_passes_may_inflate_to", 8, 3216, 65536,
                  "Bild ist zu groß (8 × 3216 Pixel)", 1, 0, true},
        // At the decoders' own limits: an RGB photo of the most pixels passes (and has no rows here);
        // one pixel wide and as tall, or the widest rows of 16-bit RGBA 4096 tall, would take a minute.
        LimitCase{"rgb_at_the_decoders_pixel_limit", 32768, 32768, NoLimit, "Bild ist ungültig", 8, 2},
        LimitCase{"one_pixel_wide_with_the_decoders_pixel_limit", 1, 1u << 30, NoLimit,
                  "Bild ist zu groß (1 × 1.073.741.824 Pixel)", 8, 0},
        LimitCase{"widest_rgba16_rows_4096_tall", 262144, 4096, NoLimit, "Bild ist zu groß (262.144 × 4096 Pixel)",
                  16, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadPngStretched, TallPictureShowsEachRowWhereItBelongs) {
    // Rows 0 to 549999 dark, the rest light: target rows 0 to 47 show dark ones.
    const std::string file = OneBitGray(3, 1100000, RowsOf(3, 1100000, [](std::uint32_t y) {
        return y < 550000 ? '\0' : '\xFF';
    }));
    const auto picture = Read(file);
    for (std::size_t r = 0; r < 96; ++r) {
        EXPECT_EQ(picture.colours[r * 168], r < 48 ? ColourBlack : ColourWhite) << "row " << r;
    }
}

// The size is judged before anything after IHDR is read: neither damage after it nor its end matter.
TEST(ReadPngStretched, TooLargeIsToldRightAfterTheHeader) {
    const std::string header = PngOfChunks({{"IHDR", PngHeaderData(300000, 10, 8, 2, false)}}) ;
    EXPECT_EQ(Outcome(header), "Bild ist zu groß (300.000 × 10 Pixel)");
    EXPECT_EQ(Outcome(header + "no chunk but garbage"), "Bild ist zu groß (300.000 × 10 Pixel)");
    EXPECT_EQ(Outcome(header.substr(0, header.size() - 1)), "Bild ist ungültig");  // IHDR itself cut
    const std::string tall = PngOfChunks({{"IHDR", PngHeaderData(1, 98689506, 8, 0, false)}});
    EXPECT_EQ(Outcome(tall + "no chunk but garbage"), "Bild ist zu groß (1 × 98.689.506 Pixel)");
}

// Clears the stop flag when a test ends, whatever it found.
struct StopClearedAfterwards {
    ~StopClearedAfterwards() { decoders::ClearDecodeStop(); }
};

// The program's end, asked for in the middle of the image data, ends the decode with DecodeStopped
// before its last row; once the flag is cleared the same file loads whole. Its rows differ, so that
// the image data spans many reads.
TEST(ReadPngStretched, StopsWhenTheProgramEndsAndLoadsOnceCleared) {
    const StopClearedAfterwards cleared;
    std::string rows;
    std::uint32_t noise = 1;
    for (int y = 0; y < 20000; ++y) {
        rows += '\0';
        for (int x = 0; x < 8; ++x) rows += static_cast<char>((noise = noise * 1103515245u + 12345u) >> 24);
    }
    const std::string file = OneBitGray(64, 20000, rows);
    ASSERT_GT(file.size(), std::size_t{100000});
    for (const std::size_t stopAt : {std::size_t{0}, file.size() / 2}) {
        ProbingBuffer buffer(file, 1024, [stopAt](std::size_t at) {
            if (at >= stopAt) decoders::RequestDecodeStop();  // as a signal handler would
        });
        std::istream in(&buffer);
        EXPECT_THROW(decoders::ReadPngStretched(in, file.size(), 168, 96, NoLimit), decoders::DecodeStopped)
            << "stop asked for after " << stopAt << " bytes";
        decoders::ClearDecodeStop();
    }
    EXPECT_EQ(Outcome(file), "loads");
}

std::size_t HeapWhileReading(const std::string& bytes, const char* outcome) {
    const std::size_t before = HeapInUse();
    std::size_t most = before;
    ProbingBuffer buffer(bytes, 4096, [&](std::size_t) { most = std::max(most, HeapInUse()); });
    std::istream in(&buffer);
    std::string got = "loads";
    try {
        decoders::ReadPngStretched(in, bytes.size(), 168, 96, NoLimit);
    } catch (const decoders::PictureFileError& error) {
        got = error.what();
    }
    EXPECT_EQ(got, outcome);
    return most - before;
}

// Guards against a buffer of the whole picture, the easy way to put the passes of an interlaced
// picture together: 6 MB here, where a few rows take some kilobytes.
TEST(ReadPngStretched, InterlacedPictureNeedsMemoryForAFewRowsOnly) {
    PngLayout l;
    l.colourType = 0;
    l.width = 2500;
    l.height = 2500;
    l.interlaced = true;
    PngSamples samples(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>((i * 7 + i / 2500) % 256);
    const std::string file = PngFile(l, samples);
    EXPECT_LT(HeapWhileReading(file, "loads"), std::size_t{1} << 20);
}

// Guards against libpng's buffer for a chunk of the length it claims: 2 GB, cleared, for a few bytes.
TEST(ReadPngStretched, ChunkClaimingGigabytesTakesNoSuchMemory) {
    const std::string file = PngOfChunks({{"IHDR", PngHeaderData(4, 4, 8, 2, false)}}) +
                             testing_support::PngUint32(0x7FFFFFF0) + "zTXtshort";
    EXPECT_LT(HeapWhileReading(file, "Bild ist ungültig"), std::size_t{128} << 20);
}

// A text chunk larger than libpng may allocate is skipped, as Qt skips nothing: the picture loads.
TEST(ReadPngStretched, TextLargerThanLibpngMayAllocateIsSkipped) {
    PngLayout l;
    l.width = 3;
    l.height = 2;
    const std::string plain = PngFile(l, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 9, 99, 199});
    std::vector<PngChunk> chunks = testing_support::PngChunks(plain);
    chunks.insert(chunks.begin() + 1, {"tEXt", std::string("Comment\0", 8) + std::string(std::size_t{70} << 20, 'x')});
    chunks.insert(chunks.end() - 1, {"zTXt", std::string("Comment\0\0", 9) + Deflated(std::string(std::size_t{70} << 20, 'x'))});
    EXPECT_EQ(Read(PngOfChunks(chunks)).colours, Read(plain).colours);
}

struct OpacityCase {
    const char* name;
    int colourType;
    int bitDepth;
    std::vector<std::uint16_t> transparent;
    std::vector<std::uint8_t> paletteOpacity;
    bool opacity;
};
void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.name; }

class Opacity : public testing::TestWithParam<OpacityCase> {};

// The preview draws a picture with opacity over the window's background; one without, opaque.
TEST_P(Opacity, IsGivenWhereTheFileHasTransparency) {
    const OpacityCase& c = GetParam();
    PngLayout l;
    l.colourType = c.colourType;
    l.bitDepth = c.bitDepth;
    l.width = 2;
    l.transparent = c.transparent;
    l.paletteOpacity = c.paletteOpacity;
    if (c.colourType == 3) l.palette = {0x102030, 0x405060};
    const int channels = c.colourType == 2 ? 3 : c.colourType == 4 ? 2 : c.colourType == 6 ? 4 : 1;
    const auto picture = Read(PngFile(l, PngSamples(static_cast<std::size_t>(2 * channels), 1)));
    EXPECT_EQ(picture.opacity.empty(), !c.opacity);
    if (c.opacity) {
        EXPECT_EQ(picture.opacity.size(), picture.colours.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Opacity,
    testing::Values(OpacityCase{"gray", 0, 8, {}, {}, false}, OpacityCase{"rgb", 2, 16, {}, {}, false},
                    OpacityCase{"palette", 3, 1, {}, {}, false}, OpacityCase{"gray_alpha", 4, 8, {}, {}, true},
                    OpacityCase{"rgba", 6, 16, {}, {}, true}, OpacityCase{"gray_tRNS", 0, 4, {9}, {}, true},
                    OpacityCase{"rgb_tRNS", 2, 8, {1, 2, 3}, {}, true},
                    OpacityCase{"palette_tRNS", 3, 2, {}, {128}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt 6.4 reads a 16-bit RGB picture with tRNS into room for four samples a pixel and shows garbage; the
// reader makes the tRNS colour transparent, as Qt does for 16-bit gray, and rounds each sample as Qt
// rounds 16-bit samples.
TEST(ReadPngStretched, SixteenBitRgbWithTransparentColour) {
    PngLayout l;
    l.bitDepth = 16;
    l.width = 3;
    l.transparent = {0x1234, 0x5678, 0x9ABC};
    const auto picture = Read(PngFile(l, {0x1234, 0x5678, 0x9ABC, 0x1234, 0x5678, 0x9ABD, 0x0080, 0x807F, 0xFFFF}), 3, 1);
    EXPECT_EQ(picture.colours, (std::vector<ColourValue>{ColourOf(0x12, 0x56, 0x9A), ColourOf(0x12, 0x56, 0x9A),
                                                         ColourOf(0x00, 0x80, 0xFF)}));
    EXPECT_EQ(picture.opacity, (std::vector<std::uint8_t>{0, 255, 255}));
}

// Qt does not apply them, so neither does the reader: the samples are the colours.
TEST(ReadPngStretched, ColourSpaceChunksChangeNoPixel) {
    PngLayout l;
    l.width = 3;
    const PngSamples samples = {10, 20, 30, 128, 128, 128, 240, 250, 5};
    const std::vector<ColourValue> colours = {ColourOf(10, 20, 30), ColourOf(128, 128, 128), ColourOf(240, 250, 5)};
    l.gamma = 0.8;
    EXPECT_EQ(Read(PngFile(l, samples), 3, 1).colours, colours) << "gAMA";
    l.gamma = 0;
    l.srgb = true;
    EXPECT_EQ(Read(PngFile(l, samples), 3, 1).colours, colours) << "sRGB";
}

}  // namespace
