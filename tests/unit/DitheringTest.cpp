// Dithering of the block means: each mode's defining property (Bayer's seventeen patterns of a flat
// gray, Floyd-Steinberg's faithful mean over a gradient, Atkinson's diffusion of only 6/8 of the error),
// the brightness that the threshold position moves, and a golden band of each mode on a gradient.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "picture/Dithering.h"
#include "picture/Monochrome.h"

namespace {

BlockMeans MeansOf(const std::function<int(int x, int y)>& gray) {
    BlockMeans means;
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) means[y * ResultWidth + x] = static_cast<std::uint8_t>(gray(x, y));
    }
    return means;
}

BlockMeans Flat(int gray) {
    return MeansOf([gray](int, int) { return gray; });
}

// Left to right from black to white, the same in every row.
BlockMeans Gradient() {
    return MeansOf([](int x, int) { return (x * 255 + 41) / 83; });
}

ResultPixels Dithered(const BlockMeans& means, Dithering mode, int position = 50) {
    ResultPixels result;
    result.fill(0x123456);
    DitherToMonochrome(means, mode, Threshold(position), result);
    return result;
}

int WhitesIn(const ResultPixels& result, int left, int top, int width, int height) {
    int whites = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const ColourValue pixel = result[y * ResultWidth + x];
            EXPECT_TRUE(pixel == ColourWhite || pixel == ColourBlack) << "pixel " << x << "," << y;
            whites += pixel == ColourWhite;
        }
    }
    return whites;
}

// Rows `top` to `top + height - 1`, '#' dark and '.' light, a line each.
std::string Band(const ResultPixels& result, int top, int height) {
    std::string band;
    for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < ResultWidth; ++x) band += result[y * ResultWidth + x] == ColourBlack ? '#' : '.';
        band += '\n';
    }
    return band;
}

// The grays 255 j / 16 give exactly j white cells in every 4 x 4 tile, all tiles alike.
TEST(Bayer4, GivesTheSeventeenLevelsOfAFlatGrayExactly) {
    for (int j = 0; j <= 16; ++j) {
        const int gray = static_cast<int>(std::lround(255.0 * j / 16));
        const ResultPixels result = Dithered(Flat(gray), Dithering::Bayer4);
        for (int top = 0; top < ResultHeight; top += 4) {
            for (int left = 0; left < ResultWidth; left += 4) {
                ASSERT_EQ(WhitesIn(result, left, top, 4, 4), j) << "gray " << gray << " tile " << left << "," << top;
                for (int y = 0; y < 4; ++y) {
                    for (int x = 0; x < 4; ++x) {
                        ASSERT_EQ(result[(top + y) * ResultWidth + left + x], result[y * ResultWidth + x]);
                    }
                }
            }
        }
    }
}

// Each level's white cells are those of the level below and one more, so that a gradient has no
// reversals: a lighter gray never has a cell black that a darker one has white.
TEST(Bayer4, LighterGraysOnlyAddWhiteCells) {
    ResultPixels darker = Dithered(Flat(0), Dithering::Bayer4);
    for (int gray = 1; gray <= 255; ++gray) {
        const ResultPixels lighter = Dithered(Flat(gray), Dithering::Bayer4);
        for (std::size_t i = 0; i < lighter.size(); ++i) {
            ASSERT_FALSE(darker[i] == ColourWhite && lighter[i] == ColourBlack) << "gray " << gray << " pixel " << i;
        }
        darker = lighter;
    }
}

// The ink of every 12-column band of a gradient (and of the whole) is within a few gray levels of its
// mean gray: the error travels on instead of being dropped.
TEST(FloydSteinberg, KeepsTheMeanGrayOfAGradient) {
    const BlockMeans means = Gradient();
    const ResultPixels result = Dithered(means, Dithering::FloydSteinberg);
    auto meanGray = [&](int left, int width) {
        double sum = 0;
        for (int y = 0; y < ResultHeight; ++y) {
            for (int x = left; x < left + width; ++x) sum += means[y * ResultWidth + x];
        }
        return sum / (width * ResultHeight);
    };
    for (int left = 0; left < ResultWidth; left += 12) {
        const double shown = 255.0 * WhitesIn(result, left, 0, 12, ResultHeight) / (12 * ResultHeight);
        EXPECT_NEAR(shown, meanGray(left, 12), 6.0) << "columns " << left << " to " << left + 11;
    }
    const double shown = 255.0 * WhitesIn(result, 0, 0, ResultWidth, ResultHeight) / (ResultWidth * ResultHeight);
    EXPECT_NEAR(shown, meanGray(0, ResultWidth), 1.0);
}

// The threshold alone makes these grays all black or all white; Floyd-Steinberg shows each with its
// share of white.
TEST(FloydSteinberg, ShowsGraysThatTheThresholdLoses) {
    for (const int gray : {16, 64, 100, 160, 200, 240}) {
        const double shown = 255.0 * WhitesIn(Dithered(Flat(gray), Dithering::FloydSteinberg), 0, 0, ResultWidth,
                                              ResultHeight) /
                             (ResultWidth * ResultHeight);
        EXPECT_NEAR(shown, gray, 2.0) << "gray " << gray;
    }
}

// With 6/8 of the error passed on, a run of black pixels carries a gray g up to 4 g at most, so a flat
// gray up to 31 stays black, and one from 224 on white (255 - 4 (255 - g) < 128); just beyond, white or
// black pixels appear. Floyd-Steinberg, passing on all of it, shows those grays with their share.
TEST(Atkinson, DiffusesSixEighthsOfTheError) {
    struct Case {
        int gray;
        bool allOneColour;
        ColourValue colour;
    };
    for (const Case& c : {Case{31, true, ColourBlack}, Case{224, true, ColourWhite}, Case{36, false, ColourBlack},
                          Case{219, false, ColourWhite}}) {
        const ResultPixels result = Dithered(Flat(c.gray), Dithering::Atkinson);
        const int whites = WhitesIn(result, 0, 0, ResultWidth, ResultHeight);
        const int others = c.colour == ColourBlack ? whites : ResultWidth * ResultHeight - whites;
        if (c.allOneColour) {
            EXPECT_EQ(others, 0) << "gray " << c.gray;
        } else {
            EXPECT_GT(others, 0) << "gray " << c.gray;
        }
        const int floyd = WhitesIn(Dithered(Flat(c.gray), Dithering::FloydSteinberg), 0, 0, ResultWidth, ResultHeight);
        EXPECT_NEAR(255.0 * floyd / (ResultWidth * ResultHeight), c.gray, 2.0) << "Floyd-Steinberg, gray " << c.gray;
    }
}

// Position 50 dithers the means as they are; every step of the bar shifts them by one gray level, darker
// further down, as the threshold does.
TEST(DitherToMonochrome, ThePositionMovesTheBrightness) {
    // Gray 128 is the eighth level's lower end: 8 white cells; 10 levels darker, 118, has 7.
    EXPECT_EQ(WhitesIn(Dithered(Flat(128), Dithering::Bayer4, 50), 0, 0, 4, 4), 8);
    EXPECT_EQ(WhitesIn(Dithered(Flat(128), Dithering::Bayer4, 60), 0, 0, 4, 4), 7);
    EXPECT_EQ(WhitesIn(Dithered(Flat(118), Dithering::Bayer4, 50), 0, 0, 4, 4), 7);
    EXPECT_EQ(WhitesIn(Dithered(Flat(128), Dithering::Bayer4, 40), 0, 0, 4, 4), 9);
    // Held to the range: the top of the bar brightens white no further, so nothing is left over to
    // darken a neighbour with.
    EXPECT_EQ(WhitesIn(Dithered(Flat(255), Dithering::FloydSteinberg, 0), 0, 0, ResultWidth, ResultHeight),
              ResultWidth * ResultHeight);
    EXPECT_EQ(WhitesIn(Dithered(Flat(0), Dithering::Atkinson, 100), 0, 0, ResultWidth, ResultHeight), 0);
}

TEST(InvertMonochrome, SwapsBlackAndWhite) {
    ResultPixels result = Dithered(Gradient(), Dithering::FloydSteinberg);
    const ResultPixels before = result;
    InvertMonochrome(result);
    for (std::size_t i = 0; i < result.size(); ++i) {
        ASSERT_EQ(result[i], before[i] == ColourBlack ? ColourWhite : ColourBlack) << "pixel " << i;
    }
}

// The dithering decides on the conversion's own block means: a block of four different grays.
TEST(BlockMeansOf, AreTheMeansTheConversionDecidesOn) {
    PreviewPixels preview;
    for (int y = 0; y < PreviewHeight; ++y) {
        for (int x = 0; x < PreviewWidth; ++x) {
            preview[y * PreviewWidth + x] = static_cast<ColourValue>(((x * 7 + y * 13) % 256) * 0x010101);
        }
    }
    preview[0] = 0x828080;  // gray 128, rounded down from 128.67 before the sum
    BlockMeans means;
    BlockMeansOf(preview, means);
    EXPECT_EQ(means[0], (128 + 7 + 13 + 20) >> 2);
    for (const int threshold : {77, 127, 128, 177}) {
        ResultPixels converted;
        ConvertToMonochrome(preview, threshold, converted);
        for (std::size_t i = 0; i < means.size(); ++i) {
            ASSERT_EQ(converted[i] == ColourWhite, means[i] > threshold) << "pixel " << i << " threshold " << threshold;
        }
    }
}

struct GoldenCase {
    const char* name;
    Dithering mode;
    const char* band;  // rows 20 to 23 of the gradient
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenBand : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenBand, OfTheGradient) {
    EXPECT_EQ(Band(Dithered(Gradient(), GetParam().mode), 20, 4), GetParam().band);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GoldenBand,
    testing::Values(
        GoldenCase{"floyd_steinberg", Dithering::FloydSteinberg,
                   "#############.##.###.#.#.##.#.#.##.#.#.#.#.#..#.#.#.#..#.#.#.#.#...#................\n"
                   "##################.####.##.###.#.##.##.#.#.#.#.#.#..#.#...#......#.....#............\n"
                   "########.##.##.##.###.###.##.###.#.#.#.#.#.#.#.#..#..#..#..#.#.#....#.....#..#......\n"
                   "######.############.###.##.##.#.##.##.#.#.#.#.#.#..#..#..#........#.....#...........\n"},
        GoldenCase{"atkinson", Dithering::Atkinson,
                   "##############.#####.###.##.##.##.##.#.#..#..#..#..#.#..#..#...#.......#............\n"
                   "######################.####.##.#.#.#.#.###..#..##....#..#........#..................\n"
                   "################.##.#####.##.###.#.##.#..##.#.#..##.#..#..#..#.......#..............\n"
                   "##############.######.#.##.##.####.##.##..#.#.#...#...#....#...#....................\n"},
        GoldenCase{"bayer4", Dithering::Bayer4,
                   "####.###.###.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#...#...#................................\n"
                   "#########################.###.###.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#...#...#.........\n"
                   "##########.###.###.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#...#...#..........................\n"
                   "###############################.###.###.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#...#...#...\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
