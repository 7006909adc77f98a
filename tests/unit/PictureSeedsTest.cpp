// The committed seed corpus of the picture fuzzer is exactly what the generator writes, so the cases
// the window test names are the ones on disk, and regenerating changes nothing unnoticed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "PictureSeeds.h"

namespace {

TEST(PictureSeeds, CommittedCorpusIsWhatTheGeneratorWrites) {
    const std::filesystem::path folder = std::filesystem::path(LCD_SOURCE_DIR) / "fuzz/corpus/picture";
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) committed.insert(entry.path().filename().string());
    std::set<std::string> generated;
    for (const auto& seed : testing_support::PictureSeeds()) {
        EXPECT_TRUE(generated.insert(seed.name).second) << "twice: " << seed.name;
        std::ifstream in(folder / seed.name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes, seed.bytes) << seed.name << " differs; run make-picture-seeds " << folder;
    }
    EXPECT_EQ(committed, generated);
}

}  // namespace
