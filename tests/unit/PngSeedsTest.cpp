// Every file of the PNG fuzzer's seed corpus, read by the PNG reader: the expected picture or error,
// and for each that Qt's own PNG reader can be asked about, the same result as Qt's (refused by both,
// or the same pixels). The committed corpus is exactly what the generator writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "PngAgreement.h"
#include "PngSeeds.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/png/PngReader.h"

namespace {

const std::filesystem::path Folder = std::filesystem::path(LCD_SOURCE_DIR) / "fuzz/corpus/png";

constexpr const char* Loads = "loads";
constexpr const char* Invalid = "invalid";

struct SeedCase {
    const char* file;
    const char* result;  // Loads, Invalid or the text of PictureTooLarge
};
void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.file; }

const SeedCase Cases[] = {
    {"sound-gray-1bit.png", Loads},
    {"sound-gray-2bit.png", Loads},
    {"sound-gray-4bit.png", Loads},
    {"sound-gray-8bit.png", Loads},
    {"sound-gray-16bit.png", Loads},
    {"sound-rgb-8bit.png", Loads},
    {"sound-rgb-16bit.png", Loads},
    {"sound-palette-1bit.png", Loads},
    {"sound-palette-2bit.png", Loads},
    {"sound-palette-4bit.png", Loads},
    {"sound-palette-8bit.png", Loads},
    {"sound-gray-alpha-8bit.png", Loads},
    {"sound-gray-alpha-16bit.png", Loads},
    {"sound-rgba-8bit.png", Loads},
    {"sound-rgba-16bit.png", Loads},
    {"sound-gray-trns.png", Loads},
    {"sound-rgb-trns.png", Loads},
    {"sound-palette-trns.png", Loads},
    {"sound-interlaced-rgb.png", Loads},
    {"sound-interlaced-gray-2bit.png", Loads},
    {"sound-interlaced-rgba-16bit.png", Loads},
    {"sound-interlaced-1x1.png", Loads},
    {"sound-gama.png", Loads},
    {"sound-srgb.png", Loads},
    {"sound-iccp.png", Loads},
    {"sound-text.png", Loads},
    {"sound-idat-split.png", Loads},
    {"empty.png", Invalid},
    {"not-png.png", Invalid},
    {"cut-in-signature.png", Invalid},
    {"cut-after-signature.png", Invalid},
    {"cut-in-ihdr.png", Invalid},
    {"cut-after-ihdr.png", Invalid},
    {"cut-in-idat.png", Invalid},
    {"cut-before-iend.png", Invalid},
    {"cut-in-iend.png", Invalid},
    // Qt takes a file whose last four bytes, the CRC of IEND, are missing: it is the same in every file.
    {"iend-without-crc.png", Loads},
    {"iend-crc-cut.png", Loads},
    {"cut-interlaced-in-idat.png", Invalid},
    {"crc-IHDR.png", Invalid},
    {"crc-IDAT.png", Invalid},
    {"crc-IEND.png", Invalid},
    {"crc-ancillary-before-idat.png", Loads},
    {"crc-ancillary-after-idat.png", Loads},
    {"ihdr-width-zero.png", Invalid},
    {"ihdr-height-zero.png", Invalid},
    {"ihdr-width-beyond-png.png", Invalid},
    {"ihdr-depth-3.png", Invalid},
    {"ihdr-colour-type-5.png", Invalid},
    {"ihdr-palette-16bit.png", Invalid},
    {"ihdr-rgb-4bit.png", Invalid},
    {"ihdr-interlace-2.png", Invalid},
    {"ihdr-compression-1.png", Invalid},
    {"ihdr-filter-1.png", Invalid},
    {"ihdr-short.png", Invalid},
    {"ihdr-not-first.png", Invalid},
    {"ihdr-twice.png", Invalid},
    {"huge-300000x10.png", "Bild ist zu groß (300.000 × 10 Pixel)"},
    {"huge-width-262145x1.png", "Bild ist zu groß (262.145 × 1 Pixel)"},
    {"huge-32768x32769.png", "Bild ist zu groß (32.768 × 32.769 Pixel)"},
    {"huge-2147483647-square.png", "Bild ist zu groß (2.147.483.647 × 2.147.483.647 Pixel)"},
    {"huge-then-garbage.png", "Bild ist zu groß (100.000 × 100.000 Pixel)"},
    {"limit-32768x32768-without-data.png", Invalid},
    {"huge-1x1073741824.png", "Bild ist zu groß (1 × 1.073.741.824 Pixel)"},
    {"huge-262144x4096-rgba16.png", "Bild ist zu groß (262.144 × 4096 Pixel)"},
    {"limit-1x98689505-without-data.png", Invalid},
    {"zlib-bad-header.png", Invalid},
    {"zlib-bad-data.png", Invalid},
    {"zlib-bad-adler.png", Invalid},
    {"zlib-short.png", Invalid},
    {"zlib-extra-data.png", Loads},
    {"idat-after-stream-end.png", Loads},
    {"filter-type-5.png", Invalid},
    {"zlib-window-understated.png", Loads},
    {"no-idat.png", Invalid},
    {"plte-missing.png", Invalid},
    {"plte-empty.png", Invalid},
    {"plte-in-gray.png", Loads},
    {"plte-short-for-indices.png", Loads},
    {"trns-palette-too-long.png", Loads},
    {"trns-in-rgba.png", Loads},
    {"trns-gray-beyond-depth.png", Loads},
    {"trns-rgb-beyond-depth.png", Loads},
    // Compared by the low byte of each sample, as libpng does for Qt.
    {"trns-rgb-low-bytes.png", Loads},
    {"trns-after-idat.png", Loads},
    {"text-before-ihdr.png", Invalid},
    {"unknown-critical.png", Invalid},
    {"unknown-ancillary.png", Loads},
    {"data-after-iend.png", Loads},
    // A tEXt chunk claims 2 GB, and the file ends.
    {"chunk-length-huge.png", Invalid},
};

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PngSeeds, CommittedCorpusIsWhatTheGeneratorWrites) {
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) committed.insert(entry.path().filename().string());
    std::set<std::string> generated;
    for (const auto& seed : testing_support::PngSeeds()) {
        EXPECT_TRUE(generated.insert(seed.name).second) << "twice: " << seed.name;
        EXPECT_EQ(Contents(Folder / seed.name), seed.bytes) << seed.name << " differs; run make-png-seeds " << Folder;
    }
    EXPECT_EQ(committed, generated);
}

TEST(PngSeeds, EveryCorpusFileHasACase) {
    std::set<std::string> named;
    for (const SeedCase& c : Cases) EXPECT_TRUE(named.insert(c.file).second) << "twice: " << c.file;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) files.insert(entry.path().filename().string());
    EXPECT_EQ(files, named);
}

// What the reader makes of a file: Loads, Invalid or the error's text.
std::string Result(const std::string& bytes) {
    std::istringstream in(bytes);
    try {
        decoders::ReadPngStretched(in, bytes.size(), 168, 96, decoders::MaxPicturePixels);
        return Loads;
    } catch (const decoders::InvalidPicture&) {
        return Invalid;
    } catch (const decoders::PictureFileError& error) {
        return error.what();
    }
}

class CorpusFile : public testing::TestWithParam<SeedCase> {};

TEST_P(CorpusFile, GivesItsResultAndAgreesWithQt) {
    const std::string bytes = Contents(Folder / GetParam().file);
    EXPECT_EQ(Result(bytes), GetParam().result);
    // Qt refuses a too large picture as damaged, or cannot decode it within its limit.
    if (std::string(GetParam().result) != Loads && std::string(GetParam().result) != Invalid) return;
    EXPECT_EQ(testing_support::PngDisagreement(bytes, {QSize(168, 96), QSize(6, 4)}), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, CorpusFile, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.file;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

}  // namespace
