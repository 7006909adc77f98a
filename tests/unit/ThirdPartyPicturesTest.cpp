// The test pictures of the libraries the readers are built on (tests/data/: libtiff's and libwebp's),
// loaded as "Bild laden" loads them and turned into the 84 x 48 result as "Bild > S/W" turns them,
// against the result of an independent decoder's pixels (tests/support/reference-rgba.py) stretched to
// the preview as the window stretches a picture. For WebP that decoder is Pillow's libwebp: independent
// of the reader's own lossless decoder; for a lossy file the very library the reader hands it to.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "decoders/NearestSampling.h"
#include "decoders/PictureFileError.h"
#include "lcdtool/PictureResult.h"
#include "picture/ResultImage.h"

namespace {

// An absolute base from the build's LCD_SOURCE_DIR, so the tests find their pictures from any
// working directory.
const std::filesystem::path Data = std::filesystem::path(LCD_SOURCE_DIR) / "tests/data";

struct Picture {
    const char* file;         // under tests/data
    // Null means the picture must load and match the reference; otherwise this is the exact text
    // of the expected error.
    const char* unsupported;  // the loader's refusal, for a variant the readers do not decode
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a failing
// parameter instead of the struct's raw bytes.
void PrintTo(const Picture& p, std::ostream* os) { *os << p.file; }

// The independent decoder's picture stretched to the preview's 168 x 96, nearest, as the window does.
decoders::StretchedPicture ReferencePreview(const std::filesystem::path& picture, const std::filesystem::path& folder) {
    const std::filesystem::path rgba = folder / "reference.rgba";
    const std::string script = std::string(LCD_SOURCE_DIR) + "/tests/support/reference-rgba.py";
    const std::string command = "/usr/bin/python3 " + script + " '" + picture.string() + "' '" + rgba.string() + "'";
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The script's own
    // error output is discarded, so the message carries the command, to be run by hand.
    EXPECT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command;
    std::ifstream in(rgba, std::ios::binary);
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    in >> width >> height;
    // Width and height are text, followed by one separator byte and then raw RGBA. Exactly one
    // byte is taken here: skipping white space would also swallow leading pixel bytes such as 0x20
    // or 0x0A.
    in.get();
    const std::string pixels{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(pixels.size(), width * height * 4) << picture;
    decoders::StretchedPicture preview;
    // Without this return, a pixel count below what the header promises would let the loop index
    // past the data.
    if (pixels.size() != width * height * 4) return preview;
    bool opaque = true;
    for (int r = 0; r < 96; ++r) {
        const std::uint64_t y = decoders::NearestSource(r, 96, height);
        for (int c = 0; c < 168; ++c) {
            // Byte offset of the source pixel, four bytes each: in a picture 200 wide, row 3 and
            // column 10 give 4 * (3 * 200 + 10) = 2440.
            const std::uint64_t at = 4 * (y * width + decoders::NearestSource(c, 168, width));
            const auto p = reinterpret_cast<const unsigned char*>(pixels.data() + at);
            preview.colours.push_back(ColourOf(p[0], p[1], p[2]));
            preview.opacity.push_back(p[3]);
            opaque = opaque && p[3] == 255;
        }
    }
    // An empty opacity list stands for a fully opaque picture. Only the 168 x 96 sampled pixels
    // decide this, so transparency that the sampling misses does not count.
    if (opaque) preview.opacity.clear();
    return preview;
}

class LibraryPictures : public testing::TestWithParam<Picture> {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the six X's in place. Each test gets its own
        // folder, so tests running in parallel do not overwrite each other's reference.rgba.
        char pattern[] = "/tmp/lcdtest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp; folder_ is then still empty and there is
        // nothing to remove.
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_P(LibraryPictures, GiveTheIndependentDecodersResult) {
    const Picture& picture = GetParam();
    const std::filesystem::path path = Data / picture.file;
    const lcdtool::PictureOptions options;
    if (picture.unsupported != nullptr) {
        try {
            lcdtool::PictureResult(path.string(), options);
            // FAIL returns from the test instead of throwing, so the handler below sees only the
            // loader's refusal.
            FAIL() << "loaded a picture that the readers do not decode";
        } catch (const decoders::PictureFileError& error) {
            EXPECT_STREQ(error.what(), picture.unsupported);
        }
        return;
    }
    // Only the pixels come from the independent decoder. They pass through the project's own
    // ResultOf with the same default options, so the comparison is about reading and stretching
    // the picture.
    const ResultPixels expected = lcdtool::ResultOf(ReferencePreview(path, folder_), options);
    EXPECT_EQ(lcdtool::PictureResult(path.string(), options), expected);
}

// Test names must be unique within an instantiation and free of punctuation. Only the last
// extension is dropped: "quad-tile.jpg.tiff" becomes "quad_tile_jpg". Two files differing only in
// extension or punctuation would therefore collide.
std::string PictureName(const testing::TestParamInfo<Picture>& info) {
    std::string name = std::filesystem::path(info.param.file).stem().string();
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

// Compared byte for byte with the error's text, so the umlaut's encoding in this source matters.
constexpr const char* Float64 = "TIF-Bild wird nicht unterstützt (Gleitkommazahlen mit 64 Bit)";

INSTANTIATE_TEST_SUITE_P(
    Libtiff, LibraryPictures,
    testing::Values(Picture{"libtiff/custom_dir_EXIF_GPS.tiff", nullptr},
                    Picture{"libtiff/deflate-last-strip-extra-data.tiff", nullptr},
                    Picture{"libtiff/logluv-3c-16b.tiff", nullptr}, Picture{"libtiff/lzw-single-strip.tiff", nullptr},
                    Picture{"libtiff/minisblack-1c-16b.tiff", nullptr},
                    Picture{"libtiff/minisblack-1c-8b.tiff", nullptr},
                    Picture{"libtiff/minisblack-2c-8b-alpha.tiff", nullptr},
                    Picture{"libtiff/miniswhite-1c-1b.tiff", nullptr},
                    Picture{"libtiff/ojpeg_chewey_subsamp21_multi_strip.tiff", nullptr},
                    Picture{"libtiff/ojpeg_single_strip_no_rowsperstrip.tiff", nullptr},
                    Picture{"libtiff/ojpeg_zackthecat_subsamp22_single_strip.tiff", nullptr},
                    Picture{"libtiff/palette-1c-1b.tiff", nullptr}, Picture{"libtiff/palette-1c-4b.tiff", nullptr},
                    Picture{"libtiff/palette-1c-8b.tiff", nullptr}, Picture{"libtiff/quad-lzw-compat.tiff", nullptr},
                    Picture{"libtiff/quad-tile.jpg.tiff", nullptr}, Picture{"libtiff/rgb-3c-16b.tiff", nullptr},
                    Picture{"libtiff/rgb-3c-8b.tiff", nullptr},
                    Picture{"libtiff/test_float64_predictor2_be_lzw.tif", Float64},
                    Picture{"libtiff/test_float64_predictor2_le_lzw.tif", Float64},
                    Picture{"libtiff/test_ifd_loop_to_first.tif", nullptr},
                    Picture{"libtiff/test_ifd_loop_to_self.tif", nullptr}, Picture{"libtiff/test_two_ifds.tif", nullptr},
                    Picture{"libtiff/testfax4.tiff", nullptr}, Picture{"libtiff/tiff_with_subifd_chain.tif", nullptr}),
    PictureName);

// The separate prefix keeps these names apart from the Libtiff ones, even where two files share a
// stem.
INSTANTIATE_TEST_SUITE_P(Libwebp, LibraryPictures,
                         testing::Values(Picture{"libwebp/test_webp_js.webp", nullptr},
                                         Picture{"libwebp/test.webp", nullptr}),
                         PictureName);

}  // namespace
