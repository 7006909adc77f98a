// TIFF files as libtiff's tiffcp and Pillow write them, or as put together byte by byte
// (tests/support/tiff-files.py), against the pixels each was written from: every photometric, depth,
// planar configuration, strips and tiles, the compressions, alpha associated or not, the orientations
// as Qt shows them, the first page of several. Nearest sampling must give NearestSource of the whole
// picture and area sampling its averaged copy by definition (AreaReference.h), at a reduced and an
// enlarged size. Read as the loader reads a file, through its descriptor.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "AreaReference.h"
#include "ProbingBuffer.h"
#include "decoders/DecodeStop.h"
#include "decoders/DescriptorStreamBuffer.h"
#include "decoders/NearestSampling.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/RegularFile.h"
#include "decoders/tiff/TiffReader.h"

using decoders::StretchSampling;
using testing_support::HeapInUse;
using testing_support::ProbingBuffer;

namespace {

// A picture as it is meant to show, whole.
struct Expected {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    decoders::StretchedPicture pixels;  // opacity empty when every pixel is opaque
};

class TiffFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/lcdtest-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        const std::string script = std::string(LCD_SOURCE_DIR) + "/tests/support/tiff-files.py";
        written_ = std::system(("/usr/bin/python3 " + script + " " + folder_.string() + " --large").c_str()) == 0;
    }
    static void TearDownTestSuite() {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    void SetUp() override { ASSERT_TRUE(written_) << "tests/support/tiff-files.py failed: python3-pil, libtiff-tools?"; }

    static std::string PathOf(const std::string& name) { return (folder_ / name).string(); }

    static decoders::StretchedPicture Read(const std::string& name, int width, int height,
                                           StretchSampling sampling = StretchSampling::Nearest) {
        const decoders::RegularFile file(PathOf(name + ".tif"));
        decoders::DescriptorStreamBuffer buffer(file.Descriptor());
        std::istream in(&buffer);
        return decoders::ReadTiffStretched(in, file.Size(), width, height, decoders::MaxPicturePixels, sampling);
    }

    static std::string Bytes(const std::string& name) {
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static Expected ExpectedOf(const std::string& name) {
        std::istringstream in(Bytes(name + ".rgba"));
        Expected expected;
        in >> expected.width >> expected.height;
        in.get();
        bool opaque = true;
        for (std::uint64_t i = 0; i < expected.width * expected.height; ++i) {
            unsigned char p[4];
            in.read(reinterpret_cast<char*>(p), 4);
            expected.pixels.colours.push_back(ColourOf(p[0], p[1], p[2]));
            expected.pixels.opacity.push_back(p[3]);
            opaque = opaque && p[3] == 255;
        }
        if (opaque) expected.pixels.opacity.clear();
        return expected;
    }

    static std::filesystem::path folder_;
    static bool written_;
};
std::filesystem::path TiffFiles::folder_;
bool TiffFiles::written_ = false;

decoders::StretchedPicture NearestOf(const Expected& full, int width, int height) {
    decoders::StretchedPicture picture;
    for (int r = 0; r < height; ++r) {
        const std::uint64_t y = decoders::NearestSource(r, height, full.height);
        for (int c = 0; c < width; ++c) {
            const std::uint64_t at = y * full.width + decoders::NearestSource(c, width, full.width);
            picture.colours.push_back(full.pixels.colours[at]);
            if (!full.pixels.opacity.empty()) picture.opacity.push_back(full.pixels.opacity[at]);
        }
    }
    return picture;
}

const char* const Cases[] = {
    "gray8", "gray16", "miniswhite8", "gray8-alpha", "gray16-alpha", "gray8-alpha-planar", "gray16-alpha-planar",
    "gray16-single-strip-lzw", "rgb8", "rgb16", "rgb8-planar", "rgb16-planar", "rgb16-planar-lzw", "rgb16-tiles-lzw", "gray16-alpha-tiles",
    "rgba8-unassociated", "rgba8-associated", "rgba16-unassociated", "rgba8-unassociated-tiles-deflate",
    "palette8", "rgb8-lzw", "rgb8-deflate", "rgb8-packbits", "rgb8-tiles", "rgb8-orientation2",
    "rgb8-orientation3", "rgb8-orientation4", "rgb8-orientation5", "rgb8-orientation6", "rgb8-orientation7",
    "rgb8-orientation8", "rgb8-orientation6-tiles", "cmyk8", "pillow-palette", "pillow-gray-alpha", "multipage",
    "rgb8-jpeg",
};

// The sizes: the whole picture, a reduced and an enlarged copy, each direction on its own.
struct Size {
    int width;
    int height;
};
constexpr Size Sizes[] = {{0, 0}, {20, 11}, {168, 96}, {13, 80}};

TEST_F(TiffFiles, ShowThePixelsTheyWereWrittenFrom) {
    for (const char* name : Cases) {
        SCOPED_TRACE(name);
        const Expected expected = ExpectedOf(name);
        for (Size size : Sizes) {
            const int width = size.width > 0 ? size.width : static_cast<int>(expected.width);
            const int height = size.height > 0 ? size.height : static_cast<int>(expected.height);
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            const decoders::StretchedPicture nearest = NearestOf(expected, width, height);
            const decoders::StretchedPicture read = Read(name, width, height);
            EXPECT_EQ(read.colours, nearest.colours) << "nearest";
            EXPECT_EQ(read.opacity, nearest.opacity) << "nearest";
            const decoders::StretchedPicture averaged = testing_support::ReferenceAverage(
                expected.pixels, expected.width, expected.height, width, height);
            const decoders::StretchedPicture area = Read(name, width, height, StretchSampling::Area);
            EXPECT_EQ(area.colours, averaged.colours) << "area";
            EXPECT_EQ(area.opacity, averaged.opacity) << "area";
        }
    }
}

TEST_F(TiffFiles, RefuseValidVariantsThatLibtiffDoesNotDecodeByName) {
    const std::pair<const char*, const char*> cases[] = {
        {"gray12", "12 Bit je Farbwert"},
        {"gray-float", "Gleitkommazahlen mit 32 Bit"},
        {"jpeg2000", "Kompression 34712"},
    };
    for (const auto& [name, variant] : cases) {
        SCOPED_TRACE(name);
        try {
            Read(name, 84, 48);
            ADD_FAILURE() << "read";
        } catch (const decoders::UnsupportedPicture& unsupported) {
            EXPECT_EQ(unsupported.Variant(), variant);
        }
    }
}

decoders::StretchedPicture ReadBytes(const std::string& bytes) {
    std::istringstream in(bytes);
    return decoders::ReadTiffStretched(in, bytes.size(), 84, 48, decoders::MaxPicturePixels);
}

// Damage anywhere, in the header, the directory or the compressed strips, is InvalidPicture, never a
// picture with a part of it missing.
TEST_F(TiffFiles, AreInvalidWhenDamaged) {
    const std::string lzw = Bytes("rgb8-lzw.tif");
    const std::string tiles = Bytes("rgb16-tiles-lzw.tif");
    std::string badMagic = lzw;
    badMagic[2] = 'x';
    std::string badDirectory = lzw;
    badDirectory[4] = '\xff';
    badDirectory[5] = '\xff';
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header alone", lzw.substr(0, 8)},
        {"no TIFF", std::string(1000, 'x')},
        {"bad magic number", badMagic},
        {"directory beyond the end", badDirectory},
        {"strips cut short", lzw.substr(0, lzw.size() / 3)},
        {"tiles cut short", tiles.substr(0, tiles.size() / 2)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ReadBytes(bytes), decoders::InvalidPicture);
    }
}

TEST_F(TiffFiles, TooManyPixelsAreRefusedBeforeDecoding) {
    const std::string file = Bytes("rgb8.tif");
    std::istringstream in(file);
    EXPECT_THROW(decoders::ReadTiffStretched(in, file.size(), 84, 48, 61 * 37 - 1), decoders::PictureTooLarge);
    // A strip is decoded whole: one of 400 MB as RGBA is refused before it is allocated.
    EXPECT_THROW(Read("one-strip-10000", 84, 48), decoders::PictureTooLarge);
}

// 10000 x 10000 pixels, 400 MB as RGBA, cost less than 16 MB at any time, both ways of sampling.
TEST_F(TiffFiles, LargePictureIsReadInBoundedMemory) {
    const std::string file = Bytes("large.tif");
    for (StretchSampling sampling : {StretchSampling::Nearest, StretchSampling::Area}) {
        const std::size_t before = HeapInUse();
        std::size_t most = before;
        ProbingBuffer buffer(file, 4096, [&](std::size_t) { most = std::max(most, HeapInUse()); });
        std::istream in(&buffer);
        const decoders::StretchedPicture picture =
            decoders::ReadTiffStretched(in, file.size(), 168, 96, decoders::MaxPicturePixels, sampling);
        EXPECT_LT(most - before, std::size_t{16} << 20);
        // Pillow's gradient runs from black at the top to white at the bottom.
        EXPECT_LT(RedOf(picture.colours.front()), 8U);
        EXPECT_GT(RedOf(picture.colours.back()), 247U);
    }
}

TEST_F(TiffFiles, StopWhenTheProgramEnds) {
    const std::string file = Bytes("large.tif");
    ProbingBuffer buffer(file, 4096, [](std::size_t at) {
        if (at > 100000) decoders::RequestDecodeStop();
    });
    std::istream in(&buffer);
    EXPECT_THROW(decoders::ReadTiffStretched(in, file.size(), 168, 96, decoders::MaxPicturePixels, StretchSampling::Area),
                 decoders::DecodeStopped);
    decoders::ClearDecodeStop();
}

}  // namespace
