// The PNG reader gives exactly what Qt's own PNG reader gives, stretched with the same mapping, pixel
// for pixel and opacity included: for every colour type and bit depth, with and without tRNS and
// interlacing, pictures smaller and larger than the copy, and the colour-space chunks, which Qt does
// not apply. (Damaged files: PngSeedsTest.)

#include <gtest/gtest.h>

#include <QColorSpace>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PngAgreement.h"
#include "PngFiles.h"

using testing_support::PngDisagreement;
using testing_support::PngFile;
using testing_support::PngLayout;
using testing_support::PngSamples;

namespace {

// Every case is compared at the picture's own size (each pixel once), at the loader's 168 x 96 and at
// a small size that drops rows and columns.
void ExpectAgreement(const std::string& bytes, int width, int height) {
    EXPECT_EQ(PngDisagreement(bytes, {QSize(width, height), QSize(168, 96), QSize(5, 3)}), "");
}

int Channels(int colourType) { return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1; }

// Random samples of the whole range; every third pixel the transparent one where tRNS names one.
PngSamples RandomSamples(const PngLayout& l, unsigned seed) {
    std::mt19937 random(seed);
    const std::uint32_t top = l.colourType == 3 ? 255 : (1u << l.bitDepth) - 1;
    const int channels = Channels(l.colourType);
    PngSamples samples;
    for (int i = 0; i < l.width * l.height; ++i) {
        for (int c = 0; c < channels; ++c) {
            std::uint32_t v = random() % (top + 1);
            if (l.colourType == 3) v %= 1u << l.bitDepth;
            if (i % 3 == 0 && c < static_cast<int>(l.transparent.size())) v = l.transparent[static_cast<std::size_t>(c)];
            samples.push_back(static_cast<std::uint16_t>(v));
        }
    }
    return samples;
}

// A file and its size; the file is written when the case runs, not when the cases are listed.
struct AgreementCase {
    std::string name;
    PngLayout layout;
    std::function<PngSamples()> samples;

    std::string Bytes() const { return PngFile(layout, samples()); }
};
void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }

PngLayout Layout(int colourType, int bitDepth, bool interlaced, int width, int height) {
    PngLayout l;
    l.colourType = colourType;
    l.bitDepth = bitDepth;
    l.interlaced = interlaced;
    l.width = width;
    l.height = height;
    return l;
}

std::vector<std::uint32_t> RandomPalette(std::size_t entries, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> palette;
    for (std::size_t i = 0; i < entries; ++i) palette.push_back(random() & 0xFFFFFF);
    return palette;
}

// Every colour type in each of its bit depths, without and with tRNS, interlaced and not, at sizes
// that leave passes of Adam7 empty, smaller than the copy, and larger.
std::vector<AgreementCase> FormatCases() {
    struct Format {
        int colourType;
        int bitDepth;
    };
    const Format formats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 2},
                              {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    const int sizes[][2] = {{1, 1}, {3, 2}, {13, 11}, {200, 150}};
    std::vector<AgreementCase> cases;
    unsigned seed = 1;
    for (const Format& f : formats) {
        const bool canHaveTrns = f.colourType == 0 || f.colourType == 2 || f.colourType == 3;
        for (const bool trns : {false, true}) {
            // Qt garbles 16-bit RGB with tRNS (PngReaderTest has its case).
            if ((trns && !canHaveTrns) || (trns && f.colourType == 2 && f.bitDepth == 16)) continue;
            for (const bool interlaced : {false, true}) {
                for (const auto& size : sizes) {
                    PngLayout l = Layout(f.colourType, f.bitDepth, interlaced, size[0], size[1]);
                    const std::uint32_t top = (1u << f.bitDepth) - 1;
                    if (f.colourType == 3) {
                        l.palette = RandomPalette(std::size_t{1} << f.bitDepth, ++seed);
                        if (trns) {
                            for (std::size_t i = 0; i < l.palette.size() && i < 7; ++i) {
                                l.paletteOpacity.push_back(static_cast<std::uint8_t>(i * 40));
                            }
                        }
                    } else if (trns && f.colourType == 0) {
                        l.transparent = {static_cast<std::uint16_t>(top / 3)};
                    } else if (trns) {
                        l.transparent = {static_cast<std::uint16_t>(top / 3), static_cast<std::uint16_t>(top / 2),
                                         static_cast<std::uint16_t>(top)};
                    }
                    std::string name = "type" + std::to_string(f.colourType) + "_" + std::to_string(f.bitDepth) + "bit";
                    name += trns ? "_tRNS" : "";
                    name += interlaced ? "_interlaced_" : "_";
                    name += std::to_string(size[0]) + "x" + std::to_string(size[1]);
                    const unsigned caseSeed = ++seed;
                    cases.push_back({name, l, [l, caseSeed] { return RandomSamples(l, caseSeed); }});
                }
            }
        }
    }
    return cases;
}

class EveryFormat : public testing::TestWithParam<AgreementCase> {};

TEST_P(EveryFormat, GivesQtsPixels) {
    ExpectAgreement(GetParam().Bytes(), GetParam().layout.width, GetParam().layout.height);
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, testing::ValuesIn(FormatCases()),
                         [](const auto& info) { return info.param.name; });

// Pictures of unusual contents: every 16-bit value (Qt rounds them in its own way), palettes shorter
// than the indices reach, tRNS values beyond the bit depth, colour-space chunks that Qt does not apply.
std::vector<AgreementCase> ContentCases() {
    std::vector<AgreementCase> cases;
    auto add = [&](const std::string& name, const PngLayout& l, const std::function<PngSamples()>& samples) {
        cases.push_back({name, l, samples});
    };
    auto random = [](const PngLayout& l, unsigned seed) { return [l, seed] { return RandomSamples(l, seed); }; };
    auto fixed = [](PngSamples samples) { return [samples] { return samples; }; };
    {
        const PngLayout l = Layout(0, 16, false, 256, 256);
        PngSamples every(65536);
        for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<std::uint16_t>(i);
        add("gray16_every_value", l, fixed(every));
        PngLayout transparent = l;
        transparent.transparent = {1000};
        add("gray16_every_value_tRNS", transparent, fixed(every));
    }
    {
        const PngLayout l = Layout(6, 16, true, 256, 256);
        PngSamples every;
        for (std::uint32_t i = 0; i < 65536; ++i) {
            for (const std::uint32_t v : {i, (i * 7919) & 0xFFFF, 65535 - i, (i * 104729) & 0xFFFF}) {
                every.push_back(static_cast<std::uint16_t>(v));
            }
        }
        add("rgba16_every_value", l, fixed(every));
        PngLayout grayAlpha = Layout(4, 16, false, 256, 256);
        PngSamples pairs;
        for (std::uint32_t i = 0; i < 65536; ++i) pairs.push_back(static_cast<std::uint16_t>(65535 - i)), pairs.push_back(static_cast<std::uint16_t>(i));
        add("gray_alpha16_every_value", grayAlpha, fixed(pairs));
    }
    {
        PngLayout l = Layout(3, 4, false, 16, 3);
        l.palette = {0x0000FF, 0x00FF00, 0xFF0000};  // indices 3 to 15 lie beyond it
        PngSamples indices;
        for (int i = 0; i < 48; ++i) indices.push_back(static_cast<std::uint16_t>(i % 16));
        add("palette_shorter_than_indices", l, fixed(indices));
        l.paletteOpacity = {0, 128};
        add("palette_shorter_than_indices_tRNS", l, fixed(indices));
        PngLayout one = Layout(3, 1, false, 4, 2);
        one.palette = {0x3366CC};  // index 1 lies beyond it
        add("one_bit_palette_of_one_colour", one, fixed({0, 1, 1, 0, 1, 0, 0, 1}));
        PngLayout eight = Layout(3, 8, true, 30, 9);
        eight.palette = RandomPalette(200, 7);
        eight.paletteOpacity = {255, 0, 17};
        add("palette8_200_entries_interlaced", eight, random(eight, 8));
    }
    for (const int depth : {1, 2, 4, 8}) {
        PngLayout l = Layout(0, depth, false, 9, 4);
        const auto top = static_cast<std::uint16_t>((1u << depth) - 1);
        PngSamples samples;
        for (int i = 0; i < 36; ++i) samples.push_back(static_cast<std::uint16_t>(i % (top + 1)));
        for (const std::uint16_t transparent : {std::uint16_t{0}, top}) {
            l.transparent = {transparent};
            add("gray" + std::to_string(depth) + "_tRNS_" + std::to_string(transparent), l, fixed(samples));
        }
    }
    {
        PngLayout l = Layout(2, 8, false, 12, 5);
        PngSamples samples = RandomSamples(l, 11);
        l.gamma = 0.8;
        add("rgb8_gAMA", l, fixed(samples));
        l.gamma = 0;
        l.srgb = true;
        add("rgb8_sRGB", l, fixed(samples));
        l.srgb = false;
        l.iccProfile = QColorSpace(QColorSpace::Primaries::AdobeRgb, 2.6f).iccProfile().toStdString();
        add("rgb8_iCCP", l, fixed(samples));
        PngLayout deep = Layout(6, 16, true, 12, 5);
        deep.gamma = 1.7;
        add("rgba16_gAMA_interlaced", deep, random(deep, 12));
        PngLayout gray = Layout(0, 4, false, 12, 5);
        gray.gamma = 0.3;
        gray.transparent = {5};
        add("gray4_gAMA_tRNS", gray, random(gray, 13));
    }
    return cases;
}

class Content : public testing::TestWithParam<AgreementCase> {};

TEST_P(Content, GivesQtsPixels) {
    ExpectAgreement(GetParam().Bytes(), GetParam().layout.width, GetParam().layout.height);
}

INSTANTIATE_TEST_SUITE_P(Contents, Content, testing::ValuesIn(ContentCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
