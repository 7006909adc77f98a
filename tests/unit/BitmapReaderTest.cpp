// The bitmap reader: every layout it understands gives the same pixels, stretching drops or repeats
// rows and columns, and every damaged file is refused as a whole.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BitmapFiles.h"
#include "decoders/PictureFileError.h"
#include "decoders/bitmap/BitmapReader.h"

using testing_support::BitmapFile;
using testing_support::BitmapLayout;

namespace {

constexpr std::uint64_t NoLimit = ~std::uint64_t{0};

std::vector<std::uint32_t> Read(const std::string& bytes, int width, int height, std::uint64_t limit = NoLimit) {
    std::istringstream in(bytes);
    const decoders::StretchedPicture picture = decoders::ReadBitmapStretched(in, bytes.size(), width, height, limit);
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
                  std::array<std::uint32_t, 3> masks = {}) {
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
                    LayoutCase{"rle4", Make(4, 2)}),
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

const std::string Rle8 = BitmapFile(Make(8, 1), Indices(5));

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
        DamageCase{"pixels_cut_by_one_byte", Valid24().substr(0, Valid24().size() - 1)},
        DamageCase{"width_zero", With32(Valid24(), 18, 0)},
        DamageCase{"width_negative", With32(Valid24(), 18, static_cast<std::uint32_t>(-7))},
        DamageCase{"height_zero", With32(Valid24(), 22, 0)},
        DamageCase{"height_most_negative", With32(Valid24(), 22, 0x80000000u)},
        DamageCase{"two_planes", With16(Valid24(), 26, 2)},
        DamageCase{"depth_7", With16(Valid24(), 28, 7)},
        DamageCase{"jpeg_inside", With32(Valid24(), 30, 4)},
        DamageCase{"rle8_at_24_bits", With32(Valid24(), 30, 1)},
        DamageCase{"rle8_top_down", With32(Rle8, 22, static_cast<std::uint32_t>(-H))},
        DamageCase{"rle8_without_end", Rle8.substr(0, Rle8.size() - 6)},
        DamageCase{"header_size_20", With32(Valid24(), 14, 20)},
        DamageCase{"pixel_offset_beyond_file", With32(Valid24(), 10, 100000)},
        DamageCase{"pixel_offset_inside_header", With32(Valid24(), 10, 20)},
        DamageCase{"palette_beyond_file", BitmapFile(Make(8), Indices(5)).substr(0, 14 + 40 + 10)},
        DamageCase{"bitfield_mask_with_a_gap",
                   BitmapFile(Make(32, 3, 40, false, {0xF0F0, 0xFF0000, 0xFF}), std::vector<std::uint32_t>(W * H, 0))}),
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
