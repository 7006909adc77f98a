// The WebP reader against libwebp's own command-line decoder, dwebp, on pictures that cwebp and img2webp
// wrote: every pixel of the stretched copy, nearest and averaged, lossy and lossless, with and without
// alpha, tiny, odd and enlarged; the first frame of an animation; and damaged files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AreaReference.h"
#include "FileBytes.h"
#include "PngFiles.h"
#include "ProbingBuffer.h"
#include "TempDirFixture.h"
#include "decoders/DecodeStop.h"
#include "decoders/NearestSampling.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/webp/WebpReader.h"
#include "preview/OtherFormats.h"
#include "preview/PictureLoader.h"

namespace {

using decoders::StretchedPicture;
using decoders::StretchSampling;

using testing_support::RunQuietly;
using testing_support::Slurp;
using testing_support::Spit;

// Noise over gradients, so that neither coding has it easy; with alpha, a ramp that is wholly
// transparent at the left and opaque at the right.
std::vector<std::uint16_t> Samples(int width, int height, bool alpha) {
    std::vector<std::uint16_t> samples;
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245 + 12345;
            const int noise = static_cast<int>((state >> 16) & 63);
            samples.push_back(static_cast<std::uint16_t>((x * 255 / width + noise) & 255));
            samples.push_back(static_cast<std::uint16_t>((y * 255 / height + 2 * noise) & 255));
            samples.push_back(static_cast<std::uint16_t>(((x ^ y) * 7 + noise) & 255));
            if (alpha) samples.push_back(static_cast<std::uint16_t>(x * 255 / std::max(1, width - 1)));
        }
    }
    return samples;
}

// dwebp's full decode, RGBA, as a picture of width x height; opacity only when `alpha`.
StretchedPicture Reference(const std::string& webp, const std::string& pam, bool alpha, int& width, int& height) {
    EXPECT_TRUE(RunQuietly("dwebp " + webp + " -pam -o " + pam)) << "dwebp failed: is Debian's webp installed?";
    std::istringstream in(Slurp(pam));
    std::string word;
    int depth = 0;
    while (in >> word && word != "ENDHDR") {
        if (word == "WIDTH") in >> width;
        if (word == "HEIGHT") in >> height;
        if (word == "DEPTH") in >> depth;
    }
    in.get();
    EXPECT_EQ(depth, 4);
    StretchedPicture full;
    for (int i = 0; i < width * height; ++i) {
        unsigned char rgba[4];
        in.read(reinterpret_cast<char*>(rgba), 4);
        full.colours.push_back(ColourOf(rgba[0], rgba[1], rgba[2]));
        if (alpha) full.opacity.push_back(rgba[3]);
    }
    return full;
}

StretchedPicture ReferenceNearest(const StretchedPicture& full, int sourceWidth, int sourceHeight, int width,
                                  int height) {
    StretchedPicture sampled;
    for (int y = 0; y < height; ++y) {
        const auto row = decoders::NearestSource(y, height, static_cast<std::uint64_t>(sourceHeight));
        for (int x = 0; x < width; ++x) {
            const auto at = row * static_cast<std::uint64_t>(sourceWidth) +
                            decoders::NearestSource(x, width, static_cast<std::uint64_t>(sourceWidth));
            sampled.colours.push_back(full.colours[at]);
            if (!full.opacity.empty()) sampled.opacity.push_back(full.opacity[at]);
        }
    }
    return sampled;
}

StretchedPicture Read(const std::string& bytes, int width, int height, StretchSampling sampling,
                      std::uint64_t maxPixels = decoders::MaxPicturePixels) {
    std::istringstream in(bytes);
    return decoders::ReadWebpStretched(in, bytes.size(), width, height, maxPixels, sampling);
}

struct WebpCase {
    const char* name;
    int width;
    int height;
    bool alpha;
    const char* options;  // cwebp's
    int targetWidth;
    int targetHeight;
};

void PrintTo(const WebpCase& c, std::ostream* os) { *os << c.name; }

class WebpFiles : public testing_support::TempDirFixture, public testing::WithParamInterface<WebpCase> {
protected:
    // The case's file as cwebp writes it, and dwebp's decode of it.
    std::string Write(const WebpCase& c, StretchedPicture& full, int& width, int& height) {
        testing_support::PngLayout layout;
        layout.width = c.width;
        layout.height = c.height;
        layout.colourType = c.alpha ? 6 : 2;
        const std::string png = (dir / "source.png").string();
        const std::string webp = (dir / "picture.webp").string();
        Spit(png, testing_support::PngFile(layout, Samples(c.width, c.height, c.alpha)));
        EXPECT_TRUE(RunQuietly(std::string("cwebp ") + c.options + " " + png + " -o " + webp)) << "cwebp failed";
        full = Reference(webp, (dir / "picture.pam").string(), c.alpha, width, height);
        return Slurp(webp);
    }
};

TEST_P(WebpFiles, EqualDwebpNearestAndAveraged) {
    const WebpCase& c = GetParam();
    StretchedPicture full;
    int width = 0;
    int height = 0;
    const std::string file = Write(c, full, width, height);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);

    const StretchedPicture nearest = Read(file, c.targetWidth, c.targetHeight, StretchSampling::Nearest);
    const StretchedPicture expected = ReferenceNearest(full, width, height, c.targetWidth, c.targetHeight);
    EXPECT_EQ(nearest.colours, expected.colours);
    EXPECT_EQ(nearest.opacity, expected.opacity);

    const StretchedPicture averaged = Read(file, c.targetWidth, c.targetHeight, StretchSampling::Area);
    const StretchedPicture mean = testing_support::ReferenceAverage(
        full, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), c.targetWidth, c.targetHeight);
    EXPECT_EQ(averaged.colours, mean.colours);
    EXPECT_EQ(averaged.opacity, mean.opacity);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebpFiles,
    testing::Values(WebpCase{"lossy", 301, 203, false, "-q 75", 84, 48},
                    WebpCase{"lossy-alpha", 157, 95, true, "-q 80 -alpha_q 60", 84, 48},
                    WebpCase{"lossless", 250, 130, false, "-lossless", 84, 48},
                    WebpCase{"lossless-alpha-exact", 97, 61, true, "-lossless -exact", 168, 96},
                    WebpCase{"tiny", 1, 1, false, "-q 90", 84, 48},
                    WebpCase{"one-column-alpha", 1, 777, true, "-lossless", 5, 48},
                    WebpCase{"odd-lossy-alpha-enlarged", 3, 5, true, "-q 50", 84, 48},
                    // Many pieces of the file, and rows given back while the decode goes on.
                    WebpCase{"photo-sized", 1500, 1100, false, "-q 90", 168, 96},
                    WebpCase{"photo-sized-lossless-alpha", 1200, 700, true, "-lossless -z 1", 168, 96},
                    // The opacity's chunk read beside the bitstream's, both longer than a piece.
                    WebpCase{"photo-sized-lossy-alpha", 1300, 900, true, "-q 85 -alpha_q 100", 168, 96},
                    WebpCase{"photo-sized-lossy-raw-alpha", 700, 500, true, "-q 70 -alpha_method 0", 84, 48}),
    [](const testing::TestParamInfo<WebpCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == '-') ch = '_';
        }
        return name;
    });

class WebpAnimation : public testing_support::TempDirFixture {};

// Of an animation, its first frame, as Qt's reader shows it; the second frame not at all.
TEST_F(WebpAnimation, ShowsTheFirstFrame) {
    testing_support::PngLayout layout;
    layout.width = 40;
    layout.height = 30;
    std::vector<std::uint16_t> first = Samples(40, 30, false);
    std::vector<std::uint16_t> second(first.size(), 0);
    Spit((dir / "first.png").string(), testing_support::PngFile(layout, first));
    Spit((dir / "second.png").string(), testing_support::PngFile(layout, second));
    const std::string webp = (dir / "animation.webp").string();
    ASSERT_TRUE(RunQuietly("img2webp -lossless " + (dir / "first.png").string() + " -d 100 " +
                    (dir / "second.png").string() + " -o " + webp))
        << "img2webp failed";

    for (StretchSampling sampling : {StretchSampling::Nearest, StretchSampling::Area}) {
        const StretchedPicture picture = Read(Slurp(webp), 40, 30, sampling);
        ASSERT_EQ(picture.colours.size(), 40u * 30u);
        for (std::size_t i = 0; i < picture.colours.size(); ++i) {
            ASSERT_EQ(picture.colours[i], ColourOf(first[3 * i], first[3 * i + 1], first[3 * i + 2])) << "pixel " << i;
            if (!picture.opacity.empty()) {
                ASSERT_EQ(picture.opacity[i], 255) << "pixel " << i;
            }
        }
    }
}

class WebpDamage : public testing_support::TempDirFixture {
protected:
    std::string Lossy(const std::string& options = "-q 80", bool alpha = false) {
        testing_support::PngLayout layout;
        layout.width = 200;
        layout.height = 150;
        layout.colourType = alpha ? 6 : 2;
        const std::string png = (dir / "source.png").string();
        Spit(png, testing_support::PngFile(layout, Samples(200, 150, alpha)));
        EXPECT_TRUE(RunQuietly("cwebp " + options + " " + png + " -o " + (dir / "p.webp").string()));
        return Slurp((dir / "p.webp").string());
    }
};

// Each of the three ways a still file is read: libwebp's bitstream alone, with our opacity beside it,
// and our lossless decoder. A lossy bitstream's garbage decodes into some picture, as it does for
// libwebp; an opacity's or a lossless picture's does not.
TEST_F(WebpDamage, CutShortOrGarbledInEveryWayOfReadingIsInvalid) {
    const auto garbled = [](std::string file, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) file[i] = static_cast<char>(i * 37);
        return file;
    };
    const std::string lossy = Lossy();
    const std::string lossyAlpha = Lossy("-q 80 -alpha_q 100", true);
    const std::string lossless = Lossy("-lossless", true);
    const std::size_t alph = lossyAlpha.find("ALPH");
    ASSERT_NE(alph, std::string::npos);
    const std::size_t alphEnd = alph + 8 + static_cast<unsigned char>(lossyAlpha[alph + 4]) +
                                256 * static_cast<unsigned char>(lossyAlpha[alph + 5]);
    const std::string cases[] = {
        // The RIFF size says the chunk runs to the end; cut, it runs past it.
        lossy.substr(0, lossy.size() - 100),
        lossyAlpha.substr(0, lossyAlpha.size() - 100),
        lossless.substr(0, lossless.size() - 100),
        garbled(lossyAlpha, alph + 8 + 3, alphEnd),
        garbled(lossless, lossless.size() / 3, lossless.size()),
    };
    for (const std::string& damaged : cases) {
        EXPECT_THROW(Read(damaged, 84, 48, StretchSampling::Nearest), decoders::InvalidPicture)
            << damaged.size() << " bytes";
    }
}

TEST_F(WebpDamage, CutShortOrGarbageIsInvalid) {
    const std::string file = Lossy();
    ASSERT_GT(file.size(), 1000u);
    std::string garbled = file;
    for (std::size_t i = 20; i < garbled.size(); ++i) garbled[i] = static_cast<char>(i * 37);
    const std::string cases[] = {
        "",
        file.substr(0, 11),                 // within the RIFF header
        file.substr(0, 40),                 // the frame header, no data
        file.substr(0, file.size() / 2),    // half of the pixels
        file.substr(0, file.size() - 10),   // all but the last pixels' bytes
        std::string(5000, '\x55'),          // no WebP at all
        garbled,                            // the frame's header and data
    };
    for (StretchSampling sampling : {StretchSampling::Nearest, StretchSampling::Area}) {
        for (const std::string& damaged : cases) {
            EXPECT_THROW(Read(damaged, 84, 48, sampling), decoders::InvalidPicture) << damaged.size() << " bytes";
        }
    }
}

TEST_F(WebpDamage, TooLargeBeforeDecoding) {
    const std::string file = Lossy();
    try {
        Read(file, 84, 48, StretchSampling::Nearest, 200 * 150 - 1);
        FAIL() << "read a picture beyond the limit";
    } catch (const decoders::PictureTooLarge& error) {
        EXPECT_EQ(error.Width(), 200u);
        EXPECT_EQ(error.Height(), 150u);
    }
    EXPECT_NO_THROW(Read(file, 84, 48, StretchSampling::Nearest, 200 * 150));
}

// The program's end stops a decode between pieces of the file; decodes run again once it is cleared.
TEST_F(WebpDamage, StopsWhenTheProgramEnds) {
    const std::string file = Lossy();
    decoders::RequestDecodeStop();
    EXPECT_THROW(Read(file, 84, 48, StretchSampling::Nearest), decoders::DecodeStopped);
    decoders::ClearDecodeStop();
    EXPECT_EQ(Read(file, 84, 48, StretchSampling::Nearest).colours.size(), 84u * 48u);
}

// Neither the file, nor a lossless picture, nor a lossy one's opacity is held: a picture of 2500 x 2500
// pixels (25 MB as RGBA; its lossless file about as large, its raw opacity 6 MB) costs the reader less
// than 6 MB of heap at any time, a lossy file without alpha less than half its own size.
TEST_F(WebpDamage, LargePicturesAreReadInBoundedMemory) {
    constexpr int Side = 2500;
    testing_support::PngLayout layout;
    layout.width = Side;
    layout.height = Side;
    layout.colourType = 6;
    const std::string png = (dir / "large.png").string();
    Spit(png, testing_support::PngFile(layout, Samples(Side, Side, true)));
    struct File {
        const char* options;
        bool halfItsSize;
    };
    for (const File f : {File{"-lossless -z 0", false}, File{"-q 80 -alpha_method 0", false},
                         File{"-q 80 -alpha_q 100", false}, File{"-q 80 -noalpha", true}}) {
        const std::string webp = (dir / "large.webp").string();
        ASSERT_TRUE(RunQuietly(std::string("cwebp ") + f.options + " " + png + " -o " + webp)) << f.options;
        const std::string file = Slurp(webp);
        const std::size_t before = testing_support::HeapInUse();
        std::size_t most = before;
        testing_support::ProbingBuffer buffer(file, 4096,
                                              [&](std::size_t) { most = std::max(most, testing_support::HeapInUse()); });
        std::istream in(&buffer);
        const StretchedPicture picture =
            decoders::ReadWebpStretched(in, file.size(), 168, 96, decoders::MaxPicturePixels);
        EXPECT_EQ(picture.colours.size(), 168u * 96u);
        EXPECT_LT(most - before, std::size_t{6} << 20) << f.options;
        if (f.halfItsSize) {
            EXPECT_LT(most - before, file.size() / 2) << f.options;
        }
    }
}

class NoOtherFormats final : public preview::OtherFormats {
public:
    bool Knows(const std::string&) const override { return false; }
    preview::OtherFormatRead Read(int, const std::string&, int, int, StretchSampling) const override { return {}; }
    preview::OtherAnimationOpen OpenAnimation(int, const std::string&, int, int, StretchSampling) const override {
        return {};
    }
};

// The loader takes .webp itself, whatever the other formats know, and names the format when it fails.
TEST_F(WebpDamage, LoaderReadsWebpItself) {
    const std::string good = (dir / "good.WebP").string();
    const std::string bad = (dir / "bad.webp").string();
    Spit(good, Lossy());
    Spit(bad, std::string(300, 'x'));
    EXPECT_EQ(preview::LoadPictureStretched(good, good, 84, 48, NoOtherFormats()).colours.size(), 84u * 48u);
    try {
        preview::LoadPictureStretched(bad, bad, 84, 48, NoOtherFormats());
        FAIL() << "loaded a damaged file";
    } catch (const decoders::PictureFileError& error) {
        EXPECT_STREQ(error.what(), "WEBP-Bild ist ungültig");
    }
}

}  // namespace
