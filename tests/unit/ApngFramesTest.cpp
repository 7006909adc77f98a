// The APNG reader's frames: in the file's order with their delays and plays; each the canvas as the
// format composes it (every disposal and blending on a canvas of three pixels, where each result is
// known; frames at offsets on a canvas stretched up and down); the default image as the first frame,
// with the pixels the PNG reader gives, and as no frame; a still PNG as the PNG reader reads it.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ApngFiles.h"
#include "ApngPlay.h"
#include "PngFiles.h"
#include "decoders/NearestSampling.h"
#include "decoders/png/PngReader.h"

using apng_testing::End;
using apng_testing::Play;
using apng_testing::Played;
using apng_testing::Rgba;
using apng_testing::Shown;
using testing_support::Apng;
using testing_support::ApngChunks;
using testing_support::ApngFile;
using testing_support::ApngFrame;
using testing_support::PngChunk;
using testing_support::PngLayout;
using testing_support::PngSamples;
using testing_support::Repeated;

namespace {

decoders::StretchedPicture ReadStill(const std::string& bytes) {
    std::istringstream in(bytes);
    return decoders::ReadPngStretched(in, bytes.size(), 168, 96, apng_testing::NoLimit);
}

// --- composing, on a canvas of three pixels in a row, read at its own size ---

constexpr Rgba Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, White{255, 255, 255, 255};
constexpr Rgba Clear{0, 0, 0, 0};

enum Disposal { None, Background, Previous };
enum Blend { Source, Over };

struct Step {
    int x;
    std::vector<Rgba> pixels;  // the frame's region: these from x on
    Disposal disposal;
    Blend blend;
    std::vector<Rgba> shows;  // the canvas while the frame shows
};

struct ComposeCase {
    const char* name;
    std::vector<Rgba> defaultImage;  // when the default image is no frame
    std::vector<Step> steps;
};
void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }

PngSamples SamplesOf(const std::vector<Rgba>& pixels) {
    PngSamples samples;
    for (const Rgba& p : pixels) {
        samples.insert(samples.end(), {static_cast<std::uint16_t>(p.red), static_cast<std::uint16_t>(p.green),
                                       static_cast<std::uint16_t>(p.blue), static_cast<std::uint16_t>(p.opacity)});
    }
    return samples;
}

class Composing : public testing::TestWithParam<ComposeCase> {};

TEST_P(Composing, ShowsTheCanvasAsEachFrameLeavesIt) {
    const ComposeCase& c = GetParam();
    Apng animation;
    animation.layout.colourType = 6;
    animation.layout.width = 3;
    animation.defaultImage = SamplesOf(c.defaultImage);
    for (const Step& step : c.steps) {
        ApngFrame frame;
        frame.x = step.x;
        frame.width = static_cast<int>(step.pixels.size());
        frame.disposal = step.disposal;
        frame.blend = step.blend;
        frame.samples = SamplesOf(step.pixels);
        animation.frames.push_back(frame);
    }
    const Played played = Play(ApngFile(animation), 3, 1);
    ASSERT_EQ(played.end, End);
    ASSERT_EQ(played.frames.size(), c.steps.size());
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        EXPECT_EQ(Shown(played.frames[k].picture), c.steps[k].shows) << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OpsOnThreePixels, Composing,
    testing::Values(
        ComposeCase{"source_replaces_opacity_and_all",
                    {},
                    {{0, {Red, Red, Red}, None, Source, {Red, Red, Red}},
                     {1, {{0, 0, 255, 128}}, None, Source, {Red, {0, 0, 255, 128}, Red}}}},
        // Half of red over blue: 128/255 of the one, 127/255 of the other.
        ComposeCase{"over_mixes_by_opacity",
                    {},
                    {{0, {Blue, Blue, Blue}, None, Source, {Blue, Blue, Blue}},
                     {1, {{255, 0, 0, 128}}, None, Over, {Blue, {128, 0, 127, 255}, Blue}}}},
        // Opacity 128 + 128 * 127/255 = 192; white's share of it 128/192, two thirds.
        ComposeCase{"over_of_two_half_opaque_pixels",
                    {},
                    {{0, {{0, 0, 0, 128}, {0, 0, 0, 128}, {0, 0, 0, 128}}, None, Source,
                      {{0, 0, 0, 128}, {0, 0, 0, 128}, {0, 0, 0, 128}}},
                     {0, {{255, 255, 255, 128}}, None, Over, {{170, 170, 170, 192}, {0, 0, 0, 128}, {0, 0, 0, 128}}}}},
        ComposeCase{"over_leaves_the_canvas_under_clear_pixels",
                    {},
                    {{0, {Red, Green, Blue}, None, Source, {Red, Green, Blue}},
                     {0, {{10, 20, 30, 0}, {1, 2, 3, 0}, {200, 0, 0, 255}}, None, Over, {Red, Green, {200, 0, 0, 255}}}}},
        // The default image, white, is no frame: the first frame meets the clear canvas.
        ComposeCase{"over_the_clear_canvas_gives_the_frame_as_it_is",
                    {White, White, White},
                    {{1, {{200, 100, 50, 77}}, None, Over, {Clear, {200, 100, 50, 77}, Clear}}}},
        ComposeCase{"disposal_none_leaves_the_frame",
                    {},
                    {{0, {Red, Red, Red}, None, Source, {Red, Red, Red}},
                     {1, {Green}, None, Source, {Red, Green, Red}},
                     {2, {Blue}, None, Source, {Red, Green, Blue}}}},
        ComposeCase{"disposal_background_clears_the_region",
                    {},
                    {{0, {Red, Red, Red}, None, Source, {Red, Red, Red}},
                     {1, {Green}, Background, Source, {Red, Green, Red}},
                     {2, {Blue}, None, Source, {Red, Clear, Blue}}}},
        ComposeCase{"disposal_previous_puts_the_region_back",
                    {},
                    {{0, {Red, Red, Red}, None, Source, {Red, Red, Red}},
                     {0, {Green, Green}, Previous, Source, {Green, Green, Red}},
                     {2, {Blue}, None, Source, {Red, Red, Blue}}}},
        // Each such frame goes back to the canvas of its own time, not to one kept earlier.
        ComposeCase{"disposal_previous_goes_back_to_the_canvas_before_that_frame",
                    {},
                    {{0, {Red, Red, Red}, None, Source, {Red, Red, Red}},
                     {1, {Green}, Previous, Source, {Red, Green, Red}},
                     {2, {Blue}, None, Source, {Red, Red, Blue}},
                     {0, {White}, Previous, Source, {White, Red, Blue}},
                     {1, {Green}, None, Source, {Red, Green, Blue}}}},
        ComposeCase{"first_frames_disposal_previous_clears_as_background",
                    {},
                    {{0, {Red, Red, Red}, Previous, Source, {Red, Red, Red}},
                     {1, {Green}, None, Source, {Clear, Green, Clear}}}},
        ComposeCase{"first_frames_disposal_background",
                    {},
                    {{0, {Red, Red, Red}, Background, Over, {Red, Red, Red}},
                     {2, {Blue}, None, Source, {Clear, Clear, Blue}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opacity is given where the canvas can show through: where the file has none, only where the frames
// leave the canvas clear.
TEST(ApngFrames, OpacityWhereTheCanvasShowsThrough) {
    Apng animation;
    animation.layout.colourType = 2;
    animation.layout.width = 3;
    ApngFrame whole;
    whole.width = 3;
    whole.samples = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    whole.disposal = Background;
    ApngFrame middle;
    middle.x = 1;
    middle.samples = {255, 255, 255};
    animation.frames = {whole, middle};
    const Played covered = Play(ApngFile(animation), 3, 1);
    ASSERT_EQ(covered.frames.size(), 2u);
    EXPECT_TRUE(covered.frames[0].picture.opacity.empty());
    EXPECT_EQ(Shown(covered.frames[1].picture), (std::vector<Rgba>{Clear, White, Clear}));

    animation.defaultImage = whole.samples;
    animation.frames = {middle};
    const Played uncovered = Play(ApngFile(animation), 3, 1);
    ASSERT_EQ(uncovered.frames.size(), 1u);
    EXPECT_EQ(Shown(uncovered.frames[0].picture), (std::vector<Rgba>{Clear, White, Clear}));
}

// --- order, delays, plays ---

struct Delay {
    std::uint16_t numerator;
    std::uint16_t denominator;
    int ms;
};

TEST(ApngFrames, FramesComeInTheFilesOrderWithTheirDelays) {
    // A denominator of 0 stands for hundredths; the rest is rounded to the millisecond.
    const std::vector<Delay> delays = {{100, 1000, 100}, {7, 0, 70},     {1, 3, 333},         {2, 3, 667},
                                       {0, 10, 0},       {50, 100, 500}, {65535, 1, 65535000}, {1, 65535, 0}};
    Apng animation;
    animation.layout.width = 2;
    animation.layout.height = 2;
    animation.plays = 5;
    for (std::size_t k = 0; k < delays.size(); ++k) {
        ApngFrame frame;
        frame.width = 2;
        frame.height = 2;
        frame.delayNumerator = delays[k].numerator;
        frame.delayDenominator = delays[k].denominator;
        const auto shade = static_cast<std::uint16_t>(30 * k);
        frame.samples = Repeated(4, {shade, static_cast<std::uint16_t>(255 - shade), 7});
        animation.frames.push_back(frame);
    }
    const Played played = Play(ApngFile(animation), 2, 2);
    EXPECT_EQ(played.end, End);
    EXPECT_EQ(played.plays, 5);
    ASSERT_EQ(played.frames.size(), delays.size());
    for (std::size_t k = 0; k < delays.size(); ++k) {
        EXPECT_EQ(played.frames[k].delayMs, delays[k].ms) << "frame " << k;
        const int shade = static_cast<int>(30 * k);
        EXPECT_EQ(Shown(played.frames[k].picture), std::vector<Rgba>(4, Rgba{shade, 255 - shade, 7, 255})) << "frame " << k;
    }
}

TEST(ApngFrames, PlaysAreAsTheFileAsks) {
    Apng animation;
    animation.frames = {ApngFrame{.samples = {1, 2, 3}}};
    for (const std::uint32_t plays : {0u, 1u, 7u, 0x7FFFFFFFu}) {
        animation.plays = plays;
        const Played played = Play(ApngFile(animation));
        EXPECT_EQ(played.end, End);
        EXPECT_EQ(played.plays, static_cast<int>(plays));
    }
}

// --- the default image, and a still PNG ---

struct LayoutCase {
    const char* name;
    int colourType;
    int bitDepth;
    bool interlaced = false;
    std::vector<std::uint16_t> transparent = {};
    std::vector<std::uint32_t> palette = {};
    std::vector<std::uint8_t> paletteOpacity = {};
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

int ChannelsOf(int colourType) { return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1; }

PngLayout LayoutOf(const LayoutCase& c, int width, int height) {
    PngLayout l;
    l.width = width;
    l.height = height;
    l.colourType = c.colourType;
    l.bitDepth = c.bitDepth;
    l.interlaced = c.interlaced;
    l.transparent = c.transparent;
    l.palette = c.palette;
    l.paletteOpacity = c.paletteOpacity;
    return l;
}

// Samples of every value the depth has, palette indices beyond the palette included, and every fifth
// pixel the transparent colour, where there is one.
PngSamples Mixed(const LayoutCase& c, int pixels, std::uint32_t seed) {
    const std::size_t channels = static_cast<std::size_t>(ChannelsOf(c.colourType));
    PngSamples samples;
    for (int i = 0; i < pixels; ++i) {
        for (std::size_t s = 0; s < channels; ++s) {
            const std::uint32_t noise = (static_cast<std::uint32_t>(i) * 2654435761u + seed * 40503u + static_cast<std::uint32_t>(s) * 97u) >> 9;
            samples.push_back(static_cast<std::uint16_t>(noise % (1u << c.bitDepth)));
        }
        if (!c.transparent.empty() && i % 5 == 0) {
            std::copy(c.transparent.begin(), c.transparent.end(), samples.end() - static_cast<std::ptrdiff_t>(channels));
        }
    }
    return samples;
}

std::vector<std::uint32_t> Ramp(int entries) {
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < entries; ++i) palette.push_back(ColourOf(static_cast<std::uint32_t>(i), 255 - static_cast<std::uint32_t>(i), 3 * static_cast<std::uint32_t>(i)));
    return palette;
}

class DefaultImage : public testing::TestWithParam<LayoutCase> {};

// The first frame, when it is the default image, is the picture that the PNG reader reads from the
// file, colours and opacity alike: Qt's particular results included.
TEST_P(DefaultImage, AsTheFirstFrameIsThePngReadersPicture) {
    const LayoutCase& c = GetParam();
    Apng animation;
    animation.layout = LayoutOf(c, 23, 17);
    ApngFrame first;
    first.width = 23;
    first.height = 17;
    first.samples = Mixed(c, 23 * 17, 1);
    first.dataChunks = 3;
    ApngFrame second;
    second.x = 4;
    second.y = 5;
    second.width = 9;
    second.height = 7;
    second.samples = Mixed(c, 9 * 7, 2);
    second.blend = Over;
    animation.frames = {first, second};
    const std::string file = ApngFile(animation);
    const Played played = Play(file);
    EXPECT_EQ(played.end, End);
    ASSERT_EQ(played.frames.size(), 2u);
    const decoders::StretchedPicture still = ReadStill(file);
    EXPECT_EQ(played.frames[0].picture.colours, still.colours);
    EXPECT_EQ(played.frames[0].picture.opacity, still.opacity);
}

// Without acTL the file is a still, fcTL or not: one frame, the PNG reader's picture, for once.
TEST_P(DefaultImage, OfAStillIsItsOneFrame) {
    const LayoutCase& c = GetParam();
    const std::string still = testing_support::PngFile(LayoutOf(c, 23, 17), Mixed(c, 23 * 17, 3));
    std::vector<PngChunk> chunks = testing_support::PngChunks(still);
    ApngFrame whole;
    whole.width = 23;
    whole.height = 17;
    chunks.insert(chunks.end() - 2, {"fcTL", testing_support::FrameControlData(0, whole)});
    for (const std::string& file : {still, testing_support::PngOfChunks(chunks)}) {
        const Played played = Play(file);
        EXPECT_EQ(played.end, End);
        EXPECT_EQ(played.plays, 1);
        ASSERT_EQ(played.frames.size(), 1u);
        EXPECT_EQ(played.frames[0].delayMs, 0);
        const decoders::StretchedPicture expected = ReadStill(file);
        EXPECT_EQ(played.frames[0].picture.colours, expected.colours);
        EXPECT_EQ(played.frames[0].picture.opacity, expected.opacity);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DefaultImage,
    testing::Values(LayoutCase{"rgb_8", 2, 8}, LayoutCase{"rgba_16_interlaced", 6, 16, true},
                    LayoutCase{"gray_alpha_8", 4, 8}, LayoutCase{"gray_1", 0, 1},
                    // Qt makes the transparent gray transparent black at 2, 4 and 8 bits, not at 16.
                    LayoutCase{"gray_4_transparent", 0, 4, false, {5}}, LayoutCase{"gray_16_transparent", 0, 16, false, {1234}},
                    LayoutCase{"rgb_8_transparent_interlaced", 2, 8, true, {10, 20, 30}},
                    LayoutCase{"rgb_16_transparent", 2, 16, false, {4660, 22136, 39612}},
                    // Indices beyond the palette show entry 0; a one-colour 1-bit palette shows white.
                    LayoutCase{"palette_2_short_with_opacity", 3, 2, false, {}, {0x102030, 0x405060, 0xFF00FF}, {0, 128}},
                    LayoutCase{"palette_1_one_colour", 3, 1, false, {}, {0x123456}},
                    LayoutCase{"palette_8_interlaced", 3, 8, true, {}, Ramp(200), {7, 77}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApngFrames, DefaultImageThatIsNoFrameIsNotShown) {
    Apng animation;
    animation.layout.width = 2;
    animation.defaultImage = {255, 0, 0, 255, 0, 0};
    animation.plays = 3;
    animation.frames = {ApngFrame{.width = 2, .samples = Repeated(2, {0, 255, 0})},
                        ApngFrame{.width = 2, .samples = Repeated(2, {0, 0, 255})}};
    const Played played = Play(ApngFile(animation), 2, 1);
    EXPECT_EQ(played.end, End);
    EXPECT_EQ(played.plays, 3);
    ASSERT_EQ(played.frames.size(), 2u);
    EXPECT_EQ(Shown(played.frames[0].picture), std::vector<Rgba>(2, Green));
    EXPECT_EQ(Shown(played.frames[1].picture), std::vector<Rgba>(2, Blue));
}

// --- a frame's region on a stretched canvas ---

struct OffsetCase {
    const char* name;
    int canvasWidth;
    int canvasHeight;
    int x;
    int y;
    int width;
    int height;
    bool interlaced;
};
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

Rgba RegionColour(std::uint64_t x, std::uint64_t y) {
    return {static_cast<int>(x * 7 % 256), static_cast<int>(y * 5 % 256), static_cast<int>(100 + (x + y) % 100), 255};
}

class FrameAtAnOffset : public testing::TestWithParam<OffsetCase> {};

// Each target pixel shows the canvas pixel under its centre, and so the frame's pixel there, where the
// region holds it.
TEST_P(FrameAtAnOffset, ShowsWhereItLiesOnTheStretchedCanvas) {
    const OffsetCase& c = GetParam();
    Apng animation;
    animation.layout.width = c.canvasWidth;
    animation.layout.height = c.canvasHeight;
    animation.layout.interlaced = c.interlaced;
    ApngFrame background;
    background.width = c.canvasWidth;
    background.height = c.canvasHeight;
    background.samples = PngSamples(static_cast<std::size_t>(3 * c.canvasWidth * c.canvasHeight), 0);
    ApngFrame region;
    region.x = c.x;
    region.y = c.y;
    region.width = c.width;
    region.height = c.height;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const Rgba p = RegionColour(static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y));
            region.samples.insert(region.samples.end(), {static_cast<std::uint16_t>(p.red), static_cast<std::uint16_t>(p.green),
                                                         static_cast<std::uint16_t>(p.blue)});
        }
    }
    animation.frames = {background, region};
    const Played played = Play(ApngFile(animation));
    ASSERT_EQ(played.frames.size(), 2u);
    std::vector<Rgba> expected;
    for (int r = 0; r < 96; ++r) {
        const std::uint64_t sy = decoders::NearestSource(r, 96, static_cast<std::uint64_t>(c.canvasHeight));
        for (int col = 0; col < 168; ++col) {
            const std::uint64_t sx = decoders::NearestSource(col, 168, static_cast<std::uint64_t>(c.canvasWidth));
            const bool inside = sx >= static_cast<std::uint64_t>(c.x) && sx < static_cast<std::uint64_t>(c.x + c.width) &&
                                sy >= static_cast<std::uint64_t>(c.y) && sy < static_cast<std::uint64_t>(c.y + c.height);
            expected.push_back(inside ? RegionColour(sx - static_cast<std::uint64_t>(c.x), sy - static_cast<std::uint64_t>(c.y))
                                      : Rgba{0, 0, 0, 255});
        }
    }
    EXPECT_EQ(Shown(played.frames[1].picture), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, FrameAtAnOffset,
    testing::Values(OffsetCase{"canvas_stretched_up", 84, 48, 10, 5, 21, 11, false},
                    OffsetCase{"canvas_stretched_down", 300, 200, 37, 23, 101, 57, false},
                    OffsetCase{"canvas_stretched_down_interlaced", 300, 200, 37, 23, 101, 57, true},
                    OffsetCase{"in_the_far_corner_interlaced", 50, 40, 45, 33, 5, 7, true},
                    // Between two samples: nothing of it shows, and it is decoded all the same.
                    OffsetCase{"between_the_samples", 1000, 1000, 499, 500, 2, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
