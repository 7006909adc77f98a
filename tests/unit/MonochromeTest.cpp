// The black-and-white conversion: threshold from the scroll position, gray values, block means and
// where each block lands in the result image.

#include <gtest/gtest.h>

#include <array>

#include "picture/Monochrome.h"

namespace {

TEST(Threshold, IsThePositionPlus77) {
    EXPECT_EQ(Threshold(0), 77);
    EXPECT_EQ(Threshold(50), 127);
    EXPECT_EQ(Threshold(100), 177);
}

struct GrayCase {
    const char* name;
    ColourValue colour;
    int gray;
};

void PrintTo(const GrayCase& c, std::ostream* os) { *os << c.name; }

class GrayValueOf : public testing::TestWithParam<GrayCase> {};

TEST_P(GrayValueOf, SumOfChannelsDivThree) { EXPECT_EQ(GrayValue(GetParam().colour), GetParam().gray); }

INSTANTIATE_TEST_SUITE_P(
    Colours, GrayValueOf,
    testing::Values(GrayCase{"black", 0x000000, 0}, GrayCase{"white", 0xFFFFFF, 255},
                    GrayCase{"red_only", 0x0000FF, 85}, GrayCase{"green_only", 0x00FF00, 85},
                    GrayCase{"blue_only", 0xFF0000, 85}, GrayCase{"rounds_down", 0x020100, 1},
                    GrayCase{"one_short_of_next", 0x818180, 128},
                    GrayCase{"top_byte_ignored_on_black", 0xFF000000, 0},
                    GrayCase{"top_byte_ignored_on_white", 0xFFFFFFFF, 255},
                    GrayCase{"top_byte_ignored_on_gray", 0x80404040, 64}),
    [](const auto& info) { return std::string(info.param.name); });

ColourValue Gray(int g) { return static_cast<ColourValue>(g * 0x010101); }

struct BlockCase {
    const char* name;
    std::array<ColourValue, 4> block;  // top-left, top-right, bottom-left, bottom-right
    int threshold;
    bool white;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockMean : public testing::TestWithParam<BlockCase> {};

// Every block of the preview the same: every result pixel must come out alike.
TEST_P(BlockMean, DecidesEveryPixel) {
    const auto& c = GetParam();
    PreviewPixels preview;
    for (int y = 0; y < PreviewHeight; ++y) {
        for (int x = 0; x < PreviewWidth; ++x) preview[y * PreviewWidth + x] = c.block[(y % 2) * 2 + x % 2];
    }
    ResultPixels result;
    result.fill(0x123456);
    ConvertToMonochrome(preview, c.threshold, result);
    const ColourValue expected = c.white ? ColourWhite : ColourBlack;
    for (std::size_t i = 0; i < result.size(); ++i) ASSERT_EQ(result[i], expected) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockMean,
    testing::Values(
        BlockCase{"middle_127_is_black", {Gray(127), Gray(127), Gray(127), Gray(127)}, Threshold(50), false},
        BlockCase{"middle_128_is_white", {Gray(128), Gray(128), Gray(128), Gray(128)}, Threshold(50), true},
        BlockCase{"top_end_77_is_black", {Gray(77), Gray(77), Gray(77), Gray(77)}, Threshold(0), false},
        BlockCase{"top_end_78_is_white", {Gray(78), Gray(78), Gray(78), Gray(78)}, Threshold(0), true},
        BlockCase{"bottom_end_177_is_black", {Gray(177), Gray(177), Gray(177), Gray(177)}, Threshold(100), false},
        BlockCase{"bottom_end_178_is_white", {Gray(178), Gray(178), Gray(178), Gray(178)}, Threshold(100), true},
        // 511 / 4 = 127.75: a rounded or exact mean would be above 127.
        BlockCase{"mean_rounds_down_to_threshold", {Gray(127), Gray(128), Gray(128), Gray(128)}, 127, false},
        BlockCase{"mean_of_mixed_block_above", {Gray(0), Gray(255), Gray(255), Gray(255)}, 190, true},
        BlockCase{"mean_of_mixed_block_at", {Gray(0), Gray(255), Gray(255), Gray(255)}, 191, false},
        // Gray values are rounded down before they are summed: 4 x (386 div 3) = 512, mean 128, where an
        // exact mean (1544 / 12 = 128.67) would be above the threshold.
        BlockCase{"gray_rounded_before_sum", {0x828080, 0x828080, 0x828080, 0x828080}, 128, false},
        BlockCase{"top_byte_does_not_brighten", {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}, 77, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Block (2x, 2y) of the preview is result pixel (x, y): one bright block at a time, everything else black.
TEST(ConvertToMonochrome, EachBlockLandsOnItsOwnPixel) {
    const std::array<std::array<int, 2>, 5> places{{{0, 0}, {83, 0}, {0, 47}, {83, 47}, {41, 17}}};
    for (const auto& [x, y] : places) {
        PreviewPixels preview;
        preview.fill(ColourBlack);
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) preview[(2 * y + dy) * PreviewWidth + 2 * x + dx] = ColourWhite;
        }
        ResultPixels result;
        ConvertToMonochrome(preview, 127, result);
        for (int ry = 0; ry < ResultHeight; ++ry) {
            for (int rx = 0; rx < ResultWidth; ++rx) {
                ASSERT_EQ(result[ry * ResultWidth + rx], rx == x && ry == y ? ColourWhite : ColourBlack)
                    << "block " << x << "," << y << " pixel " << rx << "," << ry;
            }
        }
    }
}

// Only one pixel of a block bright: it still counts with a quarter of its weight.
TEST(ConvertToMonochrome, AllFourPixelsOfTheBlockCount) {
    for (int corner = 0; corner < 4; ++corner) {
        PreviewPixels preview;
        preview.fill(ColourBlack);
        preview[(corner / 2) * PreviewWidth + corner % 2] = ColourWhite;  // mean 255 >> 2 = 63
        ResultPixels result;
        ConvertToMonochrome(preview, 62, result);
        EXPECT_EQ(result[0], ColourWhite) << "corner " << corner;
        ConvertToMonochrome(preview, 63, result);
        EXPECT_EQ(result[0], ColourBlack) << "corner " << corner;
    }
}

}  // namespace
