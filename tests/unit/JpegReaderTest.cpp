// The JPEG reader's limits and its data source; that it gives Qt's pixels is JpegLikeQtTest's part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "JpegFiles.h"
#include "ProbingBuffer.h"
#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/jpeg/JpegReader.h"

using testing_support::ExifOrientationBlock;
using testing_support::HeapInUse;
using testing_support::JpegFile;
using testing_support::JpegLayout;
using testing_support::JpegOfEmptyScans;
using testing_support::ProbingBuffer;
using testing_support::ScanCoding;
using testing_support::WithApp1;
using testing_support::WithApp1Segments;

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

// The reader's outcome: "loaded", "gray" for a picture all of libjpeg's gray (a file without data), or
// the error.
std::string Outcome(const std::string& bytes) {
    std::istringstream in(bytes);
    try {
        const auto colours = decoders::ReadJpegStretched(in, bytes.size(), 168, 96, decoders::MaxPicturePixels).colours;
        return std::all_of(colours.begin(), colours.end(), [](ColourValue c) { return c == 0x808080; }) ? "gray" : "loaded";
    } catch (const decoders::PictureFileError& error) {
        return error.what();
    }
}

const char* const TooManyScans = "JPEG-Bild hat zu viele Scans (mehr als 16 für einen Farbkanal)";

struct ScansCase {
    const char* name;
    ScanCoding coding;
    int side;
    int scans;
    const char* outcome;
};

void PrintTo(const ScansCase& c, std::ostream* out) { *out << c.name; }

class ReadJpegScans : public testing::TestWithParam<ScansCase> {};

// Guards against files that cost a pass over the whole picture per scan of ten bytes: a component may
// be in 16 scans and no more, whatever the coding, and a large picture is refused as early as a small
// one. (The baseline file takes its three components in turn: 48 scans are 16 for each.)
TEST_P(ReadJpegScans, AComponentInMoreThan16ScansIsRefused) {
    const ScansCase& c = GetParam();
    EXPECT_EQ(Outcome(JpegOfEmptyScans(c.coding, c.side, c.side, c.scans)), c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    EmptyScans, ReadJpegScans,
    testing::Values(ScansCase{"Progressive16", ScanCoding::Progressive, 64, 16, "gray"},
                    ScansCase{"Progressive17", ScanCoding::Progressive, 64, 17, TooManyScans},
                    ScansCase{"Arithmetic16", ScanCoding::ArithmeticProgressive, 64, 16, "loaded"},
                    ScansCase{"Arithmetic17", ScanCoding::ArithmeticProgressive, 64, 17, TooManyScans},
                    ScansCase{"Baseline48", ScanCoding::Baseline, 64, 48, "gray"},
                    ScansCase{"Baseline49", ScanCoding::Baseline, 64, 49, TooManyScans},
                    ScansCase{"Progressive2000Large", ScanCoding::Progressive, 2048, 2000, TooManyScans},
                    ScansCase{"Arithmetic2000Large", ScanCoding::ArithmeticProgressive, 2048, 2000, TooManyScans},
                    ScansCase{"Baseline2000Large", ScanCoding::Baseline, 2048, 2000, TooManyScans}),
    [](const testing::TestParamInfo<ScansCase>& info) { return std::string(info.param.name); });

// Guards against keeping every APP1 segment: 8 MB of them after the EXIF block add less than 3 MB to
// what the reader holds at any time (the EXIF data it keeps, at most 1 MB, in room for twice that, and
// its input buffer), and the picture still turns as the EXIF block says.
TEST(ReadJpegStretched, ManyApp1SegmentsAreReadThroughInBoundedMemory) {
    const std::string picture = Picture(16, 8);
    const std::string turned = WithApp1(picture, ExifOrientationBlock(6, false));
    const std::string junk(65533, 'x');
    const std::string file = WithApp1(WithApp1Segments(picture, junk, 128), ExifOrientationBlock(6, false));
    std::istringstream plain(turned);
    const auto expected = decoders::ReadJpegStretched(plain, turned.size(), 168, 96, decoders::MaxPicturePixels).colours;

    const std::size_t before = HeapInUse();
    std::size_t most = before;
    ProbingBuffer buffer(file, 4096, [&](std::size_t) { most = std::max(most, HeapInUse()); });
    std::istream in(&buffer);
    EXPECT_EQ(decoders::ReadJpegStretched(in, file.size(), 168, 96, decoders::MaxPicturePixels).colours, expected);
    EXPECT_LT(most - before, std::size_t{3} << 20);
}

class JpegDecodeStop : public testing::Test {
protected:
    void TearDown() override { decoders::ClearDecodeStop(); }
};

struct StopCase {
    const char* name;
    std::function<std::string()> file;
};

std::string ProgressivePhoto() {
    JpegLayout layout;
    layout.width = 300;
    layout.height = 200;
    layout.progressive = true;
    return JpegFile(layout, [](int x, int y) { return static_cast<std::uint32_t>(x | y << 8); });
}

const StopCase StopCases[] = {
    {"baseline photo", [] { return Picture(300, 200); }},
    {"progressive photo", ProgressivePhoto},
    {"16 empty scans of 16384 x 16384", [] { return JpegOfEmptyScans(ScanCoding::Progressive, 16384, 16384, 16); }},
    {"many APP1 segments", [] { return WithApp1Segments(Picture(16, 8), "", 20000); }},
};

// A stop requested before the decode, or while it reads the file's first bytes, ends it with
// DecodeStopped, in the data source, the progress monitor or between rows, whichever comes first;
// without it the empty scans alone would take about a second.
TEST_F(JpegDecodeStop, EndsTheDecodeWithDecodeStopped) {
    for (const StopCase& c : StopCases) {
        const std::string file = c.file();
        for (const bool before : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (before ? ", requested before" : ", requested while reading"));
            decoders::ClearDecodeStop();
            if (before) decoders::RequestDecodeStop();
            ProbingBuffer buffer(file, 4096, [](std::size_t) { decoders::RequestDecodeStop(); });
            std::istream in(&buffer);
            EXPECT_THROW(decoders::ReadJpegStretched(in, file.size(), 168, 96, decoders::MaxPicturePixels),
                         decoders::DecodeStopped);
        }
    }
}

}  // namespace
