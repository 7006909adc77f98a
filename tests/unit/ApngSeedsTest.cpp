// Every file of the APNG fuzzer's seed corpus, played by the APNG reader: the frames it gives and how
// it ends. The committed corpus is exactly what the generator writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "ApngPlay.h"
#include "ApngSeeds.h"

using apng_testing::End;

namespace {

const std::filesystem::path Folder = std::filesystem::path(LCD_SOURCE_DIR) / "fuzz/corpus/apng";

const std::string Invalid = "Bild ist ungültig";

// `frames` counts what is given before the end or the error, so a refused file can still have
// some.
struct SeedCase {
    const char* file;
    bool opens;
    std::size_t frames;
    const std::string* end;
};
// Without this gtest would print the struct's raw bytes for a failing case.
void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.file; }

const std::string TooLarge = "Bild ist zu groß (300.000 × 10 Pixel)";

// A new seed needs a row here, or the corpus test fails. A file that does not open has 0 frames;
// cut-before-iend.png gives all 4 and still ends in an error.
const SeedCase Cases[] = {
    {"sound-rgba.png", true, 4, &End},
    {"sound-rgb.png", true, 4, &End},
    {"sound-palette-trns.png", true, 4, &End},
    {"sound-gray-16bit-interlaced.png", true, 4, &End},
    {"sound-default-image-no-frame.png", true, 4, &End},
    {"sound-ancillary-between.png", true, 4, &End},
    {"still.png", true, 1, &End},
    {"cut-in-second-frame.png", true, 1, &Invalid},
    {"cut-before-iend.png", true, 4, &Invalid},
    {"fdat-out-of-sequence.png", true, 1, &Invalid},
    {"fctl-out-of-sequence.png", true, 2, &Invalid},
    {"fdat-crc.png", true, 2, &Invalid},
    {"region-off-canvas.png", true, 1, &Invalid},
    {"fewer-frames-than-actl.png", true, 4, &Invalid},
    {"more-frames-than-actl.png", true, 2, &Invalid},
    {"frames-zero.png", false, 0, &Invalid},
    {"frames-too-many.png", false, 0, &Invalid},
    {"actl-twice.png", false, 0, &Invalid},
    {"fdat-without-fctl.png", true, 1, &Invalid},
    {"default-frame-offset.png", false, 0, &Invalid},
    {"huge-canvas.png", false, 0, &TooLarge},
};

// Binary, so that no line end is translated. A file that cannot be opened reads as empty, which
// shows as a difference in the comparison.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ApngSeeds, CommittedCorpusIsWhatTheGeneratorWrites) {
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) committed.insert(entry.path().filename().string());
    std::set<std::string> generated;
    for (const auto& seed : testing_support::ApngSeeds()) {
        EXPECT_TRUE(generated.insert(seed.name).second) << "twice: " << seed.name;
        EXPECT_EQ(Contents(Folder / seed.name), seed.bytes) << seed.name << " differs; run make-apng-seeds " << Folder;
    }
    // The loop above visits generated seeds only; comparing the names also finds a file in the
    // folder that no seed accounts for.
    EXPECT_EQ(committed, generated);
    std::set<std::string> named;
    for (const SeedCase& c : Cases) EXPECT_TRUE(named.insert(c.file).second) << "twice: " << c.file;
    // Holds both ways: no seed goes without a row in Cases, and no row names a file that is not
    // generated.
    EXPECT_EQ(named, generated);
}

class ApngCorpusFile : public testing::TestWithParam<SeedCase> {};

TEST_P(ApngCorpusFile, PlaysAsNamed) {
    const SeedCase& c = GetParam();
    // Plays at the default 168 x 96 without a limit, so a refusal comes from the file itself.
    const apng_testing::Played played = apng_testing::Play(Contents(Folder / c.file));
    EXPECT_EQ(played.opened, c.opens);
    EXPECT_EQ(played.frames.size(), c.frames);
    EXPECT_EQ(played.end, *c.end);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ApngCorpusFile, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.file;
    // Drops the four characters of ".png", then turns hyphens into underscores, since gtest takes
    // only letters, digits and underscores in a parameter's name: sound-rgb.png becomes sound_rgb.
    name = name.substr(0, name.size() - 4);
    for (char& ch : name) {
        if (ch == '-') ch = '_';
    }
    return name;
});

}  // namespace
