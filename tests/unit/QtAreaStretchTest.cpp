// The formats Qt's readers read, averaged by our own sums over Qt's pixels: the same copy as the
// system's own decoders make of the same file (whose decodes equal Qt's, pixel for pixel), opacity
// included; enlarged, the nearest copy.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QImage>

#include <sstream>
#include <string>
#include <utility>

#include "BitmapFiles.h"
#include "PngFiles.h"
#include "TempDirFixture.h"
#include "decoders/PictureLimits.h"
#include "decoders/bitmap/BitmapReader.h"
#include "decoders/png/PngReader.h"
#include "preview/qt/AreaStretch.h"
#include "preview/qt/QtFormats.h"

using decoders::StretchSampling;
using decoders::StretchedPicture;

namespace {

// Each test writes its bytes to a file in the fixture's temporary directory, so Qt reads a real
// file through a descriptor while the own decoders read the same bytes from memory.
class QtAreaStretch : public testing_support::TempDirFixture {
protected:
    // `bytes` read by Qt's reader of `extension`, through the module's entry, at 168 x 96.
    StretchedPicture ThroughQt(const std::string& bytes, const std::string& extension, StretchSampling sampling) {
        const std::string path = (dir / ("picture." + extension)).string();
        testing_support::WriteFile(path, bytes);
        // The entry is given an open descriptor and not a path; the test opens it and closes it
        // again straight after the read.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(descriptor, 0);
        preview::OtherFormatRead read = preview::QtImageFormats().Read(descriptor, extension, 168, 96, sampling);
        ::close(descriptor);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this function has to return a picture.
        EXPECT_EQ(read.outcome, preview::OtherFormatRead::Outcome::Read);
        return std::move(read.picture);
    }
};

using OwnReader = StretchedPicture (*)(std::istream&, std::uint64_t, int, int, std::uint64_t, StretchSampling);

// The target size has to be the same 168 x 96 as in ThroughQt, or the colours could not be
// compared element by element.
StretchedPicture Own(OwnReader read, const std::string& bytes, StretchSampling sampling) {
    std::istringstream in(bytes);
    return read(in, bytes.size(), 168, 96, decoders::MaxPicturePixels, sampling);
}

// Gives each place a repeatable colour. The products are unsigned and wrap without harm; the shift
// drops the low seven bits and the mask keeps 24 of the rest. For x = 0, y = 1: h is 40503, and
// 40503 >> 7 is 316, or 0x13C.
std::uint32_t Busy(int x, int y) {
    const auto h = static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u ^ (x * y) * 97u);
    return (h >> 7) & 0xFFFFFF;
}

std::string RgbaPng(int width, int height) {
    testing_support::PngLayout layout;
    // In PNG, colour type 6 is RGB with alpha, so the loop below has to push four samples for each
    // pixel.
    layout.width = width, layout.height = height, layout.colourType = 6;
    testing_support::PngSamples samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t h = Busy(x, y);
            // The 24 bits hold only three separate bytes, so alpha is taken from bits 3 to 10,
            // overlapping red and green. 0x13C gives 60, 1, 0 and alpha 39, so opacity varies from
            // pixel to pixel too.
            for (int shift : {0, 8, 16, 3}) samples.push_back(static_cast<std::uint16_t>((h >> shift) & 0xFF));
        }
    }
    return testing_support::PngFile(layout, samples);
}

std::string Bitmap(int width, int height) {
    return testing_support::Bitmap24(width, height, [](int x, int y) { return Busy(x, y); });
}

TEST_F(QtAreaStretch, QtsPixelsAreAveragedAsTheOwnDecodersAverageTheSameFile) {
    // 500 x 301 is larger than the target both ways and no whole multiple of it; 100 x 300 is
    // narrower than 168 but taller than 96, so the two directions differ.
    for (const auto& [width, height] : {std::pair{500, 301}, {100, 300}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const std::string png = RgbaPng(width, height);
        const StretchedPicture qtPng = ThroughQt(png, "png", StretchSampling::Area);
        const StretchedPicture ownPng = Own(decoders::ReadPngStretched, png, StretchSampling::Area);
        EXPECT_EQ(qtPng.colours, ownPng.colours);
        EXPECT_EQ(qtPng.opacity, ownPng.opacity);

        const std::string bmp = Bitmap(width, height);
        const StretchedPicture qtBmp = ThroughQt(bmp, "bmp", StretchSampling::Area);
        EXPECT_EQ(qtBmp.colours, Own(decoders::ReadBitmapStretched, bmp, StretchSampling::Area).colours);
        // A 24-bit bitmap has no alpha, and that is reported as an empty opacity, not as one
        // filled with opaque values.
        EXPECT_TRUE(qtBmp.opacity.empty());
    }
}

TEST_F(QtAreaStretch, EnlargedPictureIsTheNearestCopy) {
    // 40 x 20 is below 168 x 96 in both directions, so no target pixel covers several source
    // pixels and Area has nothing to average.
    const std::string png = RgbaPng(40, 20);
    const StretchedPicture averaged = ThroughQt(png, "png", StretchSampling::Area);
    const StretchedPicture nearest = ThroughQt(png, "png", StretchSampling::Nearest);
    EXPECT_EQ(averaged.colours, nearest.colours);
    EXPECT_EQ(averaged.opacity, nearest.opacity);
}

TEST(AveragedPicture, NullImageIsAnEmptyPicture) {
    const StretchedPicture picture = preview::AveragedPicture(QImage(), 168, 96);
    EXPECT_TRUE(picture.colours.empty());
    EXPECT_TRUE(picture.opacity.empty());
}

}  // namespace
