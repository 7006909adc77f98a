// The JPEG reader's limits and its data source; that it gives Qt's pixels is JpegLikeQtTest's part.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "JpegFiles.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/jpeg/JpegReader.h"

using testing_support::ExifOrientationBlock;
using testing_support::JpegFile;
using testing_support::JpegLayout;
using testing_support::WithApp1;

namespace {

std::string Picture(int width, int height) {
    JpegLayout layout;
    layout.width = width;
    layout.height = height;
    return JpegFile(layout, [](int x, int y) { return static_cast<std::uint32_t>(x * 16 | y * 16 << 8); });
}

std::string TooLargeText(const std::string& bytes, std::uint64_t maxPixels) {
    std::istringstream in(bytes);
    try {
        decoders::ReadJpegStretched(in, bytes.size(), 168, 96, maxPixels);
    } catch (const decoders::PictureTooLarge& error) {
        return error.what();
    }
    return "loaded";
}

TEST(ReadJpegStretched, MorePixelsThanTheLimitIsTooLargeAtTheSizeItShows) {
    const std::string landscape = Picture(16, 8);
    EXPECT_EQ(TooLargeText(landscape, 128), "loaded");
    EXPECT_EQ(TooLargeText(landscape, 127), "Bild ist zu groß (16 × 8 Pixel)");
    // Turned a quarter by its EXIF orientation, the picture shows 8 wide and 16 high.
    EXPECT_EQ(TooLargeText(WithApp1(landscape, ExifOrientationBlock(6, false)), 127), "Bild ist zu groß (8 × 16 Pixel)");
    // A limit above the decoders' own counts as theirs.
    EXPECT_EQ(TooLargeText(landscape, ~std::uint64_t{0}), "loaded");
}

// Guards against a C++ exception thrown by the stream inside libjpeg's C frames: a stream that throws
// when it runs out reads as the end of the file, and the picture loads as the truncated file does.
TEST(ReadJpegStretched, StreamThatThrowsReadsAsTheEndOfTheFile) {
    const std::string whole = Picture(64, 48);
    const std::string cut = whole.substr(0, whole.size() / 2);
    std::istringstream plain(cut);
    const auto expected = decoders::ReadJpegStretched(plain, cut.size(), 168, 96, decoders::MaxPicturePixels).colours;

    std::istringstream throwing(cut);
    throwing.exceptions(std::ios::failbit | std::ios::badbit | std::ios::eofbit);
    const auto colours = decoders::ReadJpegStretched(throwing, whole.size(), 168, 96, decoders::MaxPicturePixels).colours;
    EXPECT_EQ(colours, expected);
}

// The file ends where its size says, even when the stream goes on: what lies after it is not read.
TEST(ReadJpegStretched, ReadsNoFurtherThanTheFileSize) {
    const std::string whole = Picture(64, 48);
    const std::string cut = whole.substr(0, whole.size() / 2);
    std::istringstream alone(cut);
    const auto expected = decoders::ReadJpegStretched(alone, cut.size(), 168, 96, decoders::MaxPicturePixels).colours;
    std::istringstream longer(whole);
    EXPECT_EQ(decoders::ReadJpegStretched(longer, cut.size(), 168, 96, decoders::MaxPicturePixels).colours, expected);
    std::istringstream notJpeg("GIF89a");
    EXPECT_THROW(decoders::ReadJpegStretched(notJpeg, 6, 168, 96, decoders::MaxPicturePixels), decoders::InvalidPicture);
}

}  // namespace
