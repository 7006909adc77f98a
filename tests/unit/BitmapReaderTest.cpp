// The bitmap reader: every layout it understands gives the same pixels, alpha masks give the opacity,
// channels of every width scale alike, stretching drops or repeats rows and columns, a file that holds
// every pixel loads even where its end is cut short, and every damaged file is refused as a whole.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BitmapFiles.h"
#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/bitmap/BitmapReader.h"

using testing_support::BitmapFile;
using testing_support::BitmapLayout;

namespace {

constexpr std::uint64_t NoLimit = ~std::uint64_t{0};

decoders::StretchedPicture ReadPicture(const std::string& bytes, int width, int height,
                                       std::uint64_t limit = NoLimit) {
    std::istringstream in(bytes);
    return decoders::ReadBitmapStretched(in, bytes.size(), width, height, limit);
}

// The colours of an opaque bitmap.
std::vector<std::uint32_t> Read(const std::string& bytes, int width, int height, std::uint64_t limit = NoLimit) {
    const decoders::StretchedPicture picture = ReadPicture(bytes, width, height, limit);
    EXPECT_TRUE(picture.opacity.empty());
    return picture.colours;
}

// Colours that every layout holds exactly (5-bit channels included): black, white, red, green, blue.
const std::vector<std::uint32_t> Colours = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000};
constexpr int W = 7;  // odd, so rows need padding in every depth
constexpr int H = 3;

std::vector<std::uint32_t> Indices(int count) {
    std::vector<std::uint32_t> indices;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) indices.push_back(static_cast<std::uint32_t>((x / (y + 1) + 2 * y) % count));
    }
    return indices;
}

struct LayoutCase {
    const char* name;
    BitmapLayout layout;
};

BitmapLayout Make(int bpp, std::uint32_t compression = 0, int headerSize = 40, bool topDown = false,
                  std::array<std::uint32_t, 4> masks = {}) {
    BitmapLayout l;
    l.width = W;
    l.height = H;
    l.bitsPerPixel = bpp;
    l.compression = compression;
    l.headerSize = headerSize;
    l.topDown = topDown;
    l.masks = masks;
    if (bpp <= 8) l.palette.assign(Colours.begin(), Colours.begin() + (bpp == 1 ? 2 : 5));
    return l;
}

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class EveryLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(EveryLayout, ReadsThePixelsAsWritten) {
    const BitmapLayout& l = GetParam().layout;
    const int count = l.bitsPerPixel == 1 ? 2 : 5;
    std::vector<std::uint32_t> pixels = Indices(count);
    std::vector<std::uint32_t> expected;
    for (auto i : pixels) expected.push_back(Colours[i]);
    if (l.bitsPerPixel > 8) pixels = expected;
    EXPECT_EQ(Read(BitmapFile(l, pixels), W, H), expected);
}

// The program's end stops a decode between rows (run-length data between blocks); once the flag is
// cleared the next decode runs whole.
TEST_P(EveryLayout, StopsWhenTheProgramEndsAndLoadsOnceCleared) {
    struct ClearedAfterwards {
        ~ClearedAfterwards() { decoders::ClearDecodeStop(); }
    } cleared;
    const BitmapLayout& l = GetParam().layout;
    const std::vector<std::uint32_t> pixels =
        l.bitsPerPixel > 8 ? std::vector<std::uint32_t>(W * H, 0xFFFFFF) : Indices(2);
    const std::string file = BitmapFile(l, pixels);
    decoders::RequestDecodeStop();
    EXPECT_THROW(ReadPicture(file, W, H), decoders::DecodeStopped);
    decoders::ClearDecodeStop();
    EXPECT_EQ(ReadPicture(file, W, H).colours.size(), std::size_t{W * H});
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EveryLayout,
    testing::Values(LayoutCase{"bpp1", Make(1)}, LayoutCase{"bpp4", Make(4)}, LayoutCase{"bpp8", Make(8)},
                    LayoutCase{"bpp16_555", Make(16)}, LayoutCase{"bpp24", Make(24)}, LayoutCase{"bpp32", Make(32)},
                    LayoutCase{"bpp24_top_down", Make(24, 0, 40, true)},
                    LayoutCase{"bpp8_top_down", Make(8, 0, 40, true)},
                    LayoutCase{"bitfields16_565", Make(16, 3, 40, false, {0xF800, 0x07E0, 0x001F})},
                    LayoutCase{"bitfields32_swapped", Make(32, 3, 40, false, {0x000000FF, 0x0000FF00, 0x00FF0000})},
                    LayoutCase{"v4_header_bitfields", Make(32, 3, 108, false, {0xFF000000, 0x00FF0000, 0x0000FF00})},
                    LayoutCase{"v5_header_bpp24", Make(24, 0, 124)}, LayoutCase{"core_header_bpp24", Make(24, 0, 12)},
                    LayoutCase{"core_header_bpp4", Make(4, 0, 12)}, LayoutCase{"rle8", Make(8, 1)},
                    LayoutCase{"rle4", Make(4, 2)},
                    // OS/2 2.x: the full header gives the number of colours, the short one none, which
                    // means a full palette; entries of 4 bytes in both.
                    LayoutCase{"os2_header_bpp1", Make(1, 0, 64)}, LayoutCase{"os2_header_bpp4", Make(4, 0, 64)},
                    LayoutCase{"os2_header_bpp8", Make(8, 0, 64)}, LayoutCase{"os2_header_bpp24", Make(24, 0, 64)},
                    LayoutCase{"os2_header_rle8", Make(8, 1, 64)}, LayoutCase{"os2_header_rle4", Make(4, 2, 64)},
                    LayoutCase{"os2_header_top_down", Make(8, 0, 64, true)},
                    LayoutCase{"os2_short_header_bpp4", Make(4, 0, 16)},
                    LayoutCase{"os2_short_header_bpp8", Make(8, 0, 16)},
                    LayoutCase{"os2_short_header_bpp24", Make(24, 0, 16)},
                    // Alpha masks of 0 leave the bitmap opaque.
                    LayoutCase{"v5_header_bitfields_alpha_mask_zero",
                               Make(32, 3, 124, false, {0xFF0000, 0xFF00, 0xFF, 0})},
                    LayoutCase{"alpha_bitfields_alpha_mask_zero",
                               Make(32, 6, 40, false, {0xFF0000, 0xFF00, 0xFF, 0})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBitmapStretched, RepeatsRowsAndColumnsWhenEnlarging) {
    BitmapLayout l = Make(24);
    l.width = 2, l.height = 2;
    const auto out = Read(BitmapFile(l, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}), 4, 6);
    const std::vector<std::uint32_t> expected = {
        0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00,
        0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00, 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF,
        0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF};
    EXPECT_EQ(out, expected);
}

TEST(ReadBitmapStretched, DropsRowsAndColumnsWhenShrinkingWithoutAveraging) {
    BitmapLayout l = Make(8);
    l.width = 8, l.height = 4;
    l.palette.clear();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) pixels.push_back(static_cast<std::uint32_t>(y * 8 + x));
    }
    for (std::uint32_t i = 0; i < 32; ++i) l.palette.push_back(i * 0x010101 * 7);
    // Each target pixel shows the source pixel under its centre: columns 1, 3, 5, 7 and rows 1, 3.
    const auto out = Read(BitmapFile(l, pixels), 4, 2);
    std::vector<std::uint32_t> expected;
    for (int y : {1, 3}) {
        for (int x : {1, 3, 5, 7}) expected.push_back(static_cast<std::uint32_t>(y * 8 + x) * 0x010101 * 7);
    }
    EXPECT_EQ(out, expected);
}

TEST(ReadBitmapStretched, EmptyFileIsAnEmptyPicture) { EXPECT_TRUE(Read("", 168, 96).empty()); }

// Skips (delta), ends of line and an early end of bitmap leave colour 0 where nothing is drawn.
TEST(ReadBitmapStretched, RunLengthSkipsLeaveColourZero) {
    BitmapLayout l = Make(8, 1);
    l.width = 4, l.height = 3;
    l.palette = {0x00FF00, 0x0000FF, 0xFF0000};
    std::string file = BitmapFile(l, std::vector<std::uint32_t>(12, 0));
    const std::size_t dataAt = 14 + 40 + 12;
    file.resize(dataAt);
    // Bottom row: 1 pixel of index 1, skip 2 right, 1 pixel of index 2, end of line.
    // Middle row: skip 1 right and 1 up (to the top row), 2 pixels of index 1, end of bitmap.
    file += std::string("\x01\x01\x00\x02\x02\x00\x01\x02\x00\x00\x00\x02\x01\x01\x02\x01\x00\x01", 18);
    const auto out = Read(file, 4, 3);
    const std::vector<std::uint32_t> expected = {0x00FF00, 0x0000FF, 0x0000FF, 0x00FF00,
                                                 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00,
                                                 0x0000FF, 0x00FF00, 0x00FF00, 0xFF0000};
    EXPECT_EQ(out, expected);
}

// Opacities that alpha channels of 4 bits and more hold exactly, one for each of the Colours.
const std::vector<std::uint32_t> Opacities = {0x00, 0x88, 0xFF, 0x44, 0xCC};

class WithAlpha : public testing::TestWithParam<LayoutCase> {};

TEST_P(WithAlpha, GivesTheOpacityOfEveryPixel) {
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> opacity;
    for (auto i : Indices(5)) {
        pixels.push_back(Colours[i] | Opacities[i] << 24);
        colours.push_back(Colours[i]);
        opacity.push_back(static_cast<std::uint8_t>(Opacities[i]));
    }
    const decoders::StretchedPicture picture = ReadPicture(BitmapFile(GetParam().layout, pixels), W, H);
    EXPECT_EQ(picture.colours, colours);
    EXPECT_EQ(picture.opacity, opacity);
}

constexpr std::array<std::uint32_t, 4> Argb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

INSTANTIATE_TEST_SUITE_P(
    Layouts, WithAlpha,
    testing::Values(LayoutCase{"v4_header_bitfields", Make(32, 3, 108, false, Argb)},
                    LayoutCase{"v5_header_bitfields", Make(32, 3, 124, false, Argb)},
                    LayoutCase{"v5_header_top_down", Make(32, 3, 124, true, Argb)},
                    LayoutCase{"v5_header_alpha_low", Make(32, 3, 124, false, {0xFF000000, 0xFF0000, 0xFF00, 0xFF})},
                    LayoutCase{"v5_header_16_bits_4444", Make(16, 3, 124, false, {0x0F00, 0x00F0, 0x000F, 0xF000})},
                    LayoutCase{"v3_header_bitfields", Make(32, 3, 56, false, Argb)},
                    LayoutCase{"alpha_bitfields_masks_after_header", Make(32, 6, 40, false, Argb)},
                    LayoutCase{"alpha_bitfields_alpha_mask_after_header", Make(32, 6, 52, false, Argb)},
                    LayoutCase{"alpha_bitfields_v5_header", Make(32, 6, 124, false, Argb)}),
    [](const auto& info) { return std::string(info.param.name); });

// A 1-pixel bitmap of `bpp` bits whose pixel has the raw value `raw` under `masks`.
std::string OnePixel(int bpp, std::uint32_t compression, int headerSize, std::array<std::uint32_t, 4> masks,
                     std::uint32_t raw) {
    BitmapLayout l = Make(bpp, compression, headerSize, false, masks);
    l.width = 1, l.height = 1;
    std::string file = BitmapFile(l, {0});
    const std::size_t at = file.size() - 4;  // the one row, padded to 4 bytes
    for (int i = 0; i < bpp / 8; ++i) {
        file[at + static_cast<std::size_t>(i)] = static_cast<char>((raw >> (8 * i)) & 0xFF);
    }
    return file;
}

struct ChannelCase {
    const char* name;
    std::string file;
    std::uint32_t colour;
    std::vector<std::uint8_t> opacity;  // empty: opaque
};

void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class ChannelWidths : public testing::TestWithParam<ChannelCase> {};

// A channel of any width is value * 255 / max rounded to the nearest: never its top 8 bits alone (a
// wide channel cut rather than rounded), nor its bits shifted up (white short of 255).
TEST_P(ChannelWidths, ScaleAlikeRoundedToTheNearest) {
    const decoders::StretchedPicture picture = ReadPicture(GetParam().file, 1, 1);
    EXPECT_EQ(picture.colours, std::vector<std::uint32_t>{GetParam().colour});
    EXPECT_EQ(picture.opacity, GetParam().opacity);
}

constexpr std::array<std::uint32_t, 4> Rgb565 = {0xF800, 0x07E0, 0x001F, 0};
constexpr std::array<std::uint32_t, 4> Rgb101010 = {0x3FF00000, 0x000FFC00, 0x000003FF, 0};
constexpr std::array<std::uint32_t, 4> Rgba1010102 = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelWidths,
    testing::Values(
        // 5 and 6 bits: 3 * 255 / 31 = 24.7 and 33 * 255 / 63 = 133.6; the full value is 255.
        ChannelCase{"bits_5_and_6", OnePixel(16, 3, 40, Rgb565, 3 << 11 | 33 << 5 | 31), 0xFF8619, {}},
        ChannelCase{"bits_5_fixed_555", OnePixel(16, 0, 40, {}, 3 << 10 | 16 << 5 | 31), 0xFF8419, {}},
        // 10 bits: 7 * 255 / 1023 = 1.7 (its top 8 bits say 1), 514 / 1023 = 128.1, 1023: 255.
        ChannelCase{"bits_10", OnePixel(32, 3, 40, Rgb101010, 7u << 20 | 514u << 10 | 1023u), 0xFF8002, {}},
        // 16 bits: 0x0081 * 255 / 65535 = 1.004 (its top 8 bits say 0), 0xFFFF: 255; blue 0.
        ChannelCase{"bits_16", OnePixel(32, 3, 40, {0xFFFF0000, 0x0000FFFF, 0, 0}, 0x0081FFFF), 0x00FF01, {}},
        // 32 bits: 0x00FFFFFF * 255 / (2^32 - 1) = 0.996.
        ChannelCase{"bits_32", OnePixel(32, 3, 40, {0xFFFFFFFF, 0, 0, 0}, 0x00FFFFFF), 0x000001, {}},
        ChannelCase{"bits_32_full", OnePixel(32, 3, 40, {0, 0, 0xFFFFFFFF, 0}, 0xFFFFFFFF), 0xFF0000, {}},
        // 1 bit: 255.
        ChannelCase{"bits_1", OnePixel(16, 3, 40, {0x8000, 0x4000, 0x2000, 0}, 0xA000), 0xFF00FF, {}},
        // An alpha channel of 2 bits: 1 * 255 / 3 = 85.
        ChannelCase{"alpha_bits_2", OnePixel(32, 3, 124, Rgba1010102, 1u << 30 | 1023u << 20), 0x0000FF, {85}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fourth byte of an uncompressed 32-bit pixel is no alpha, even where a V5 header names an alpha
// mask; a 24-bit pixel has none at all.
TEST(ReadBitmapStretched, UncompressedBitmapsStayOpaqueWhateverTheirAlphaMask) {
    const std::array<std::uint32_t, 4> alphaOnly = {0, 0, 0, 0xFF000000};
    EXPECT_EQ(Read(OnePixel(32, 0, 124, alphaOnly, 0x400000FF), 1, 1), std::vector<std::uint32_t>{0xFF0000});
    EXPECT_EQ(Read(OnePixel(32, 0, 40, {}, 0x00FF0000), 1, 1), std::vector<std::uint32_t>{0x0000FF});
    EXPECT_EQ(Read(OnePixel(24, 0, 124, alphaOnly, 0x0000FF), 1, 1), std::vector<std::uint32_t>{0xFF0000});
}

struct CutCase {
    const char* name;
    std::string file;
    std::size_t cut;  // bytes cut off its end
    int width = 168;  // of the stretched copy, which must show the last row of the file
    int height = 96;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutShort : public testing::TestWithParam<CutCase> {};

// What other readers load must load: a file that holds every pixel reads as if it were whole.
TEST_P(CutShort, LoadsWhenOnlyPaddingOrTheEndMarkIsMissing) {
    const CutCase& c = GetParam();
    ASSERT_LT(c.cut, c.file.size());
    EXPECT_EQ(ReadPicture(c.file.substr(0, c.file.size() - c.cut), c.width, c.height).colours,
              ReadPicture(c.file, c.width, c.height).colours);
}

std::string Pixels(BitmapLayout l, int width, int height) {
    l.width = width, l.height = height;
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.push_back(static_cast<std::uint32_t>(i) * 0x9E3779u & 0xFFFFFF);
    return BitmapFile(l, pixels);
}

const std::string Rle8 = BitmapFile(Make(8, 1), Indices(5));
const std::string Rle4 = BitmapFile(Make(4, 2), Indices(5));

INSTANTIATE_TEST_SUITE_P(
    Files, CutShort,
    testing::Values(
        // Rows of 7 pixels: 21 bytes and 3 of padding at 24 bits, 7 and 1 at 8, 1 and 3 at 1, 14 and 2 at 16.
        CutCase{"bpp24_cut_by_one_byte", Pixels(Make(24), W, H), 1},
        CutCase{"bpp24_without_last_padding", Pixels(Make(24), W, H), 3},
        CutCase{"bpp24_top_down_without_last_padding", Pixels(Make(24, 0, 40, true), W, H), 3},
        CutCase{"bpp16_without_last_padding", Pixels(Make(16), W, H), 2},
        CutCase{"bpp8_without_last_padding", BitmapFile(Make(8), Indices(5)), 1},
        CutCase{"bpp1_without_last_padding", BitmapFile(Make(1), Indices(2)), 3},
        // Over a megabyte of pixels is read row by row, rows of over a megabyte pixel by pixel.
        CutCase{"rows_read_one_by_one", Pixels(Make(24), 1001, 400), 1, 168, 400},
        CutCase{"pixels_read_one_by_one", Pixels(Make(24), 350001, 2), 1, 168, 2},
        CutCase{"rle8_without_end_of_bitmap", Rle8, 2},
        CutCase{"rle8_with_half_the_end_of_bitmap", Rle8, 1},
        CutCase{"rle4_without_end_of_bitmap", Rle4, 2}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Valid24() { return BitmapFile(Make(24), std::vector<std::uint32_t>(W * H, 0x808080)); }
std::string With32(std::string file, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return file;
}
std::string With16(std::string file, std::size_t at, std::uint32_t v) {
    file[at] = static_cast<char>(v & 0xFF);
    file[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    return file;
}

struct DamageCase {
    const char* name;
    std::string bytes;
    std::uint64_t limit = NoLimit;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class Damaged : public testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, IsRefusedAsInvalid) {
    try {
        Read(GetParam().bytes, 168, 96, GetParam().limit);
        FAIL() << "no error";
    } catch (const decoders::PictureFileError& error) {
        EXPECT_STREQ(error.what(), "Bitmap ist ungültig");
    }
}

// Valid bitmaps of variants that the reader does not decode say which: the loader shows the variant.
TEST(ReadBitmapStretched, UnsupportedVariantsAreNamed) {
    const std::pair<std::string, const char*> cases[] = {
        {With32(Valid24(), 30, 4), "eingebettetes JPEG"},
        {With32(Valid24(), 30, 5), "eingebettetes PNG"},
        {BitmapFile(Make(2), Indices(4)), "2 Bit je Pixel"},
    };
    for (const auto& [bytes, variant] : cases) {
        SCOPED_TRACE(variant);
        try {
            Read(bytes, 168, 96, NoLimit);
            ADD_FAILURE() << "no error";
        } catch (const decoders::UnsupportedPicture& error) {
            EXPECT_EQ(error.Variant(), variant);
        }
    }
}

// A run-length file may be tiny for any size, so only the pixel count can stop it; a valid header that
// claims too many pixels is too large, not damaged, and says its size.
TEST(ReadBitmapStretched, MorePixelsThanTheLimitIsTooLargeAndSaysItsSize) {
    try {
        Read(With32(With32(Rle8, 18, 20000), 22, 70000), 168, 96, 268435456);
        FAIL() << "no error";
    } catch (const decoders::PictureTooLarge& error) {
        EXPECT_STREQ(error.what(), "Bild ist zu groß (20.000 × 70.000 Pixel)");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Damaged,
    testing::Values(
        DamageCase{"not_bm", "XM" + Valid24().substr(2)}, DamageCase{"lower_case_bm", "bm" + Valid24().substr(2)},
        DamageCase{"one_byte", "B"}, DamageCase{"only_bm", "BM"},
        DamageCase{"header_cut", Valid24().substr(0, 30)},
        DamageCase{"pixels_cut_in_the_last_pixel", Valid24().substr(0, Valid24().size() - 4)},
        DamageCase{"pixels_cut_by_a_row", Valid24().substr(0, Valid24().size() - 24)},
        DamageCase{"width_zero", With32(Valid24(), 18, 0)},
        DamageCase{"width_negative", With32(Valid24(), 18, static_cast<std::uint32_t>(-7))},
        DamageCase{"height_zero", With32(Valid24(), 22, 0)},
        DamageCase{"height_most_negative", With32(Valid24(), 22, 0x80000000u)},
        DamageCase{"two_planes", With16(Valid24(), 26, 2)},
        DamageCase{"depth_7", With16(Valid24(), 28, 7)},
        DamageCase{"rle8_at_24_bits", With32(Valid24(), 30, 1)},
        DamageCase{"rle8_top_down", With32(Rle8, 22, static_cast<std::uint32_t>(-H))},
        // The last row's literal pixels cut, and the data ending with the row before the last.
        DamageCase{"rle8_cut_in_last_row", Rle8.substr(0, Rle8.size() - 6)},
        DamageCase{"rle8_without_last_row", Rle8.substr(0, Rle8.size() - 12)},
        DamageCase{"header_size_20", With32(Valid24(), 14, 20)},
        DamageCase{"pixel_offset_beyond_file", With32(Valid24(), 10, 100000)},
        DamageCase{"pixel_offset_inside_header", With32(Valid24(), 10, 20)},
        DamageCase{"palette_beyond_file", BitmapFile(Make(8), Indices(5)).substr(0, 14 + 40 + 10)},
        DamageCase{"bitfield_mask_with_a_gap",
                   BitmapFile(Make(32, 3, 40, false, {0xF0F0, 0xFF0000, 0xFF}), std::vector<std::uint32_t>(W * H, 0))},
        DamageCase{"alpha_mask_with_a_gap", OnePixel(32, 3, 124, {0xFF0000, 0xFF00, 0xFF, 0xF0F00000}, 0)},
        DamageCase{"alpha_bitfields_alpha_mask_past_file", OnePixel(32, 6, 40, Argb, 0).substr(0, 14 + 40 + 12)},
        DamageCase{"alpha_bitfields_at_24_bits", With32(Valid24(), 30, 6)},
        // OS/2 2.x compressions that are not decoded, Huffman 1D and RLE24, and its 3 at 32 bits, which
        // is Huffman 1D there and not bit fields.
        DamageCase{"os2_huffman_1d", With32(BitmapFile(Make(1, 0, 64), Indices(2)), 30, 3)},
        DamageCase{"os2_rle24", With32(BitmapFile(Make(24, 0, 64), Indices(5)), 30, 4)},
        DamageCase{"os2_3_at_32_bits", With32(OnePixel(32, 0, 64, {}, 0), 30, 3)},
        DamageCase{"os2_short_header_cut", BitmapFile(Make(24, 0, 16), Indices(5)).substr(0, 14 + 12)}),
    [](const auto& info) { return std::string(info.param.name); });

class LargeFile : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path = (std::filesystem::temp_directory_path() / (std::string("bitmap-") + info->name() + "-" +
                                                          std::to_string(::getpid()) + ".bmp")).string();
    }
    void TearDown() override { std::filesystem::remove(path); }

    std::vector<std::uint32_t> ReadFile(int width, int height) {
        std::ifstream in(path, std::ios::binary);
        return decoders::ReadBitmapStretched(in, std::filesystem::file_size(path), width, height, 268435456).colours;
    }
    std::string path;
};

// 300 MB of pixels (a sparse file): loads, and the stretched copy shows the pixels under the centres.
TEST_F(LargeFile, TenThousandSquareLoads) {
    // Target (0, 0) shows source (29, 52), target (167, 95) source (9970, 9947).
    testing_support::WriteSparseBitmap(path, 10000, 10000, {{29, 52, 0xFFFFFF}, {9970, 9947, 0x0000FF}, {30, 52, 0x00FF00}});
    const auto out = ReadFile(168, 96);
    ASSERT_EQ(out.size(), 168u * 96u);
    EXPECT_EQ(out[0], 0xFFFFFFu);
    EXPECT_EQ(out[1], 0x000000u);
    EXPECT_EQ(out[168 * 96 - 1], 0x0000FFu);
}

// Rows longer than a megabyte are read pixel by pixel rather than whole.
TEST_F(LargeFile, VeryWideRowsAreReadPixelByPixel) {
    // 400000 / 168: target column 1 shows source column 3571; row 0 of 2 is the top one.
    testing_support::WriteSparseBitmap(path, 400000, 2, {{3571, 0, 0xFF0000}, {3571, 1, 0x00FF00}});
    const auto out = ReadFile(168, 2);
    EXPECT_EQ(out[1], 0xFF0000u);
    EXPECT_EQ(out[168 + 1], 0x00FF00u);
    EXPECT_EQ(out[0], 0x000000u);
}

}  // namespace
