// Animated PNG files as Pillow writes them (tests/support/pillow-apngs.py): each frame as the file's
// writer meant it to show, the delays and plays it was asked for. Pillow stores each frame after the
// first only where it differs from the canvas before it, at an offset, and disposes of frames as asked;
// its palette files carry PLTE and tRNS. Read as the loader reads a file, through its descriptor.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "ApngPlay.h"
#include "decoders/DescriptorStreamBuffer.h"
#include "decoders/PictureLimits.h"
#include "decoders/RegularFile.h"
#include "decoders/png/PngReader.h"

using apng_testing::End;
using apng_testing::Played;
using apng_testing::Shown;

namespace {

struct PillowCase {
    const char* name;
    int plays;
    std::vector<int> delays;  // one a frame
};
void PrintTo(const PillowCase& c, std::ostream* os) { *os << c.name; }

class PillowFiles : public testing::TestWithParam<PillowCase> {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/lcdtest-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        const std::string script = std::string(LCD_SOURCE_DIR) + "/tests/support/pillow-apngs.py";
        written_ = std::system(("/usr/bin/python3 " + script + " " + folder_.string()).c_str()) == 0;
    }
    static void TearDownTestSuite() {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    static std::string PathOf(const std::string& name) { return (folder_ / name).string(); }

    static std::filesystem::path folder_;
    static bool written_;
};
std::filesystem::path PillowFiles::folder_;
bool PillowFiles::written_ = false;

Played PlayFile(const std::string& path) {
    const decoders::RegularFile file(path);
    decoders::DescriptorStreamBuffer buffer(file.Descriptor());
    std::istream in(&buffer);
    return apng_testing::PlayFrom(in, file.Size(), 168, 96, decoders::MaxPicturePixels);
}

decoders::StretchedPicture ReadStill(const std::string& path) {
    const decoders::RegularFile file(path);
    decoders::DescriptorStreamBuffer buffer(file.Descriptor());
    std::istream in(&buffer);
    return decoders::ReadPngStretched(in, file.Size(), 168, 96, decoders::MaxPicturePixels);
}

TEST_P(PillowFiles, ShowEachFrameAsWritten) {
    const PillowCase& c = GetParam();
    ASSERT_TRUE(written_) << "tests/support/pillow-apngs.py failed: is python3-pil installed?";
    const Played played = PlayFile(PathOf(std::string(c.name) + ".png"));
    EXPECT_EQ(played.end, End);
    EXPECT_EQ(played.plays, c.plays);
    ASSERT_EQ(played.frames.size(), c.delays.size());
    for (std::size_t k = 0; k < c.delays.size(); ++k) {
        EXPECT_EQ(played.frames[k].delayMs, c.delays[k]) << "frame " << k;
        const std::string still = PathOf(std::string(c.name) + "." + std::to_string(k) + ".png");
        const decoders::StretchedPicture shown = ReadStill(still);
        EXPECT_EQ(Shown(played.frames[k].picture), Shown(shown)) << "frame " << k;
        // The still itself, read on after the reader's look for acTL, is its one frame.
        const Played alone = PlayFile(still);
        EXPECT_EQ(alone.end, End);
        ASSERT_EQ(alone.frames.size(), 1u);
        EXPECT_EQ(alone.frames[0].picture.colours, shown.colours);
        EXPECT_EQ(alone.frames[0].picture.opacity, shown.opacity);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PillowFiles,
    testing::Values(PillowCase{"order", 0, {100, 250, 40}},
                    // Pillow's loop is the file's num_plays: 2 plays the animation twice.
                    PillowCase{"twice", 2, {70, 70, 70}}, PillowCase{"default-image", 1, {30, 60}},
                    PillowCase{"disposal", 0, {50, 50, 50, 50}}, PillowCase{"first-previous", 0, {50, 50}},
                    PillowCase{"palette", 0, {20, 20, 20}}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
