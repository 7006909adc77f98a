// Our own lossless WebP decoder (VP8L) and alpha decoder (ALPH) against libwebp's command-line decoder,
// dwebp, pixel for pixel: files that cwebp writes for every transform, the colour cache, back references,
// odd sizes, exact transparent pixels and near-lossless; lossy files with alpha in each filter and
// method; libwebp's own sample; streams written bit by bit for what no encoder writes (the widest
// picture, the farthest copies, every refusal); and damage, which must end in InvalidPicture.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "PngFiles.h"
#include "TempDirFixture.h"
#include "WebpLosslessStreams.h"
#include "decoders/PictureFileError.h"
#include "decoders/webp/lossless/AlphaRows.h"
#include "decoders/webp/lossless/LosslessRows.h"

namespace {

using decoders::webp::AlphaFilter;
using decoders::webp::AlphaRows;
using decoders::webp::LosslessRows;
using testing_support::Vp8lWriter;

using testing_support::RunQuietly;
using testing_support::Slurp;
using testing_support::Spit;

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// dwebp's decode: width, height and RGBA rows; empty when dwebp refuses the file.
struct Decoded {
    int width = 0;
    int height = 0;
    std::string rgba;
};

Decoded Dwebp(const std::string& webp, const std::string& pam) {
    Decoded decoded;
    if (!RunQuietly("dwebp " + webp + " -pam -o " + pam)) return decoded;
    std::istringstream in(Slurp(pam));
    std::string word;
    while (in >> word && word != "ENDHDR") {
        if (word == "WIDTH") in >> decoded.width;
        if (word == "HEIGHT") in >> decoded.height;
    }
    in.get();
    decoded.rgba.resize(static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 4);
    in.read(decoded.rgba.data(), static_cast<std::streamsize>(decoded.rgba.size()));
    return decoded;
}

// The payload of a WebP file's first chunk `type` (top level: a still picture's), empty when none.
std::string Chunk(const std::string& file, const std::string& type, std::size_t* offset = nullptr) {
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        std::uint32_t size = 0;
        for (int i = 3; i >= 0; --i) size = (size << 8) | static_cast<std::uint8_t>(file[at + 4 + static_cast<std::size_t>(i)]);
        if (file.compare(at, 4, type) == 0) {
            if (offset != nullptr) *offset = at + 8;
            return file.substr(at + 8, size);
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// Pictures that give the encoder's tools something to do.
enum class Content {
    Photo,    // gradients under noise: the predictors, the colour transform
    Stripes,  // rows that repeat with a shift: copies from the rows above
    Palette,  // `colours` colours in blocks, a little noise: colour indexing, bundled below 17
    Alpha,    // a photo over a ramp of opacity with fully transparent parts of random colour
};

std::vector<std::uint16_t> Samples(Content content, int colours, int width, int height) {
    std::vector<std::uint16_t> samples;
    std::uint32_t state = 12345;
    const auto noise = [&state](int range) {
        state = state * 1103515245 + 12345;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(range));
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = 0, g = 0, b = 0, a = 255;
            switch (content) {
                case Content::Photo:
                case Content::Alpha: {
                    const int n = noise(24);
                    r = (x * 255 / width + n) & 255;
                    g = (y * 255 / height + n / 2) & 255;
                    b = ((x + y) * 3 + n) & 255;
                    if (content == Content::Alpha) {
                        a = x * 255 / std::max(1, width - 1);
                        if ((x / 7 + y / 5) % 4 == 0) {
                            a = 0;
                            r = noise(256);
                        }
                    }
                    break;
                }
                case Content::Stripes: {
                    const int v = ((x + (y % 5) * 3) / 4) % 9;
                    r = v * 28;
                    g = (v * 57 + y / 16) & 255;
                    b = 255 - v * 20;
                    if (noise(50) == 0) r = noise(256);
                    break;
                }
                case Content::Palette: {
                    int index = ((x / 4) + (y / 3) * 5) % colours;
                    if (noise(9) == 0) index = noise(colours);
                    r = (index * 97) & 255;
                    g = (index * 53 + 7) & 255;
                    b = (index * 29 + 100) & 255;
                    break;
                }
            }
            samples.push_back(static_cast<std::uint16_t>(r));
            samples.push_back(static_cast<std::uint16_t>(g));
            samples.push_back(static_cast<std::uint16_t>(b));
            if (content == Content::Alpha) samples.push_back(static_cast<std::uint16_t>(a));
        }
    }
    return samples;
}

struct FileCase {
    const char* name;
    Content content;
    int colours;  // of a palette
    int width;
    int height;
    const char* options;  // cwebp's
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const char* name) {
    std::string s = name;
    for (char& ch : s) {
        if (ch == '-') ch = '_';
    }
    return s;
}

class EncodedFiles : public testing_support::TempDirFixture {
protected:
    // cwebp's file of the case's picture, and dwebp's decode of it.
    std::string Encode(const FileCase& c, Decoded& reference) {
        testing_support::PngLayout layout;
        layout.width = c.width;
        layout.height = c.height;
        layout.colourType = c.content == Content::Alpha ? 6 : 2;
        const std::string png = (dir / "source.png").string();
        const std::string webp = (dir / "picture.webp").string();
        Spit(png, testing_support::PngFile(layout, Samples(c.content, c.colours, c.width, c.height)));
        EXPECT_TRUE(RunQuietly(std::string("cwebp ") + c.options + " " + png + " -o " + webp))
            << "cwebp failed: is Debian's webp installed?";
        reference = Dwebp(webp, (dir / "picture.pam").string());
        return Slurp(webp);
    }

    std::string Reference(const std::string& file, Decoded& reference) {
        const std::string webp = (dir / "given.webp").string();
        Spit(webp, file);
        reference = Dwebp(webp, (dir / "given.pam").string());
        return file;
    }
};

// Every row of the stream equals dwebp's.
void ExpectRowsEqual(const std::string& stream, const Decoded& reference) {
    ASSERT_GT(reference.width, 0) << "dwebp refused the file";
    LosslessRows rows(Bytes(stream), stream.size());
    ASSERT_EQ(rows.Width(), reference.width);
    ASSERT_EQ(rows.Height(), reference.height);
    const std::size_t rowBytes = static_cast<std::size_t>(reference.width) * 4;
    for (int y = 0; y < rows.Height(); ++y) {
        const std::uint8_t* row = rows.NextRow();
        ASSERT_NE(row, nullptr);
        const std::string got(reinterpret_cast<const char*>(row), rowBytes);
        ASSERT_EQ(got, reference.rgba.substr(static_cast<std::size_t>(y) * rowBytes, rowBytes)) << "row " << y;
    }
    EXPECT_EQ(rows.NextRow(), nullptr);
    EXPECT_LE(rows.BytesRead(), stream.size());
}

class LosslessFiles : public EncodedFiles, public testing::WithParamInterface<FileCase> {};

TEST_P(LosslessFiles, EqualDwebp) {
    Decoded reference;
    const std::string file = Encode(GetParam(), reference);
    const std::string stream = Chunk(file, "VP8L");
    ASSERT_FALSE(stream.empty()) << "no VP8L chunk";
    ExpectRowsEqual(stream, reference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LosslessFiles,
    testing::Values(
        // The presets try the transforms and predictor modes each their own way.
        FileCase{"photo-z0", Content::Photo, 0, 211, 97, "-lossless -z 0"},
        FileCase{"photo-z1", Content::Photo, 0, 211, 97, "-lossless -z 1"},
        FileCase{"photo-z2", Content::Photo, 0, 211, 97, "-lossless -z 2"},
        FileCase{"photo-z3", Content::Photo, 0, 211, 97, "-lossless -z 3"},
        FileCase{"photo-z4", Content::Photo, 0, 211, 97, "-lossless -z 4"},
        FileCase{"photo-z5", Content::Photo, 0, 211, 97, "-lossless -z 5"},
        FileCase{"photo-z6", Content::Photo, 0, 211, 97, "-lossless -z 6"},
        FileCase{"photo-z7", Content::Photo, 0, 211, 97, "-lossless -z 7"},
        FileCase{"photo-z8", Content::Photo, 0, 211, 97, "-lossless -z 8"},
        FileCase{"photo-z9", Content::Photo, 0, 211, 97, "-lossless -z 9"},
        FileCase{"photo-large", Content::Photo, 0, 1001, 600, "-lossless"},
        FileCase{"stripes", Content::Stripes, 0, 300, 200, "-lossless"},
        FileCase{"stripes-z9", Content::Stripes, 0, 300, 200, "-lossless -z 9"},
        FileCase{"palette-2", Content::Palette, 2, 203, 61, "-lossless"},
        FileCase{"palette-4", Content::Palette, 4, 203, 61, "-lossless"},
        FileCase{"palette-16", Content::Palette, 16, 203, 61, "-lossless"},
        FileCase{"palette-256", Content::Palette, 256, 203, 61, "-lossless"},
        FileCase{"palette-3-z9", Content::Palette, 3, 99, 45, "-lossless -z 9"},
        FileCase{"width-1", Content::Photo, 0, 1, 300, "-lossless"},
        FileCase{"width-3", Content::Photo, 0, 3, 77, "-lossless"},
        FileCase{"width-17", Content::Photo, 0, 17, 33, "-lossless"},
        FileCase{"width-1001-height-5", Content::Stripes, 0, 1001, 5, "-lossless"},
        FileCase{"one-pixel", Content::Photo, 0, 1, 1, "-lossless"},
        FileCase{"palette-2-width-1", Content::Palette, 2, 1, 41, "-lossless"},
        FileCase{"palette-2-width-17", Content::Palette, 2, 17, 9, "-lossless"},
        FileCase{"alpha-exact", Content::Alpha, 0, 157, 95, "-lossless -exact"},
        FileCase{"alpha", Content::Alpha, 0, 157, 95, "-lossless"},
        FileCase{"alpha-exact-z9", Content::Alpha, 0, 157, 95, "-lossless -exact -z 9"},
        FileCase{"near-lossless-60", Content::Photo, 0, 211, 97, "-lossless -near_lossless 60"},
        FileCase{"near-lossless-0", Content::Alpha, 0, 157, 95, "-lossless -near_lossless 0"}),
    [](const testing::TestParamInfo<FileCase>& info) { return CaseName(info.param.name); });

// The alpha of lossy files, against dwebp's: cwebp's choices of filter and method, then each filter
// forced on a raw and on a lossless plane (the header byte rewritten: any filter undoes any plane).
class AlphaFiles : public EncodedFiles, public testing::WithParamInterface<FileCase> {
protected:
    void ExpectAlphaEqual(const std::string& file, const Decoded& reference) {
        ASSERT_GT(reference.width, 0) << "dwebp refused the file";
        const std::string alph = Chunk(file, "ALPH");
        ASSERT_FALSE(alph.empty()) << "no ALPH chunk";
        AlphaRows rows(Bytes(alph), alph.size(), reference.width, reference.height);
        for (int y = 0; y < reference.height; ++y) {
            const std::uint8_t* row = rows.NextRow();
            ASSERT_NE(row, nullptr);
            for (int x = 0; x < reference.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(reference.width) +
                                        static_cast<std::size_t>(x)) * 4 + 3;
                ASSERT_EQ(row[x], static_cast<std::uint8_t>(reference.rgba[at])) << "pixel " << x << ", " << y;
            }
        }
        EXPECT_EQ(rows.NextRow(), nullptr);
        EXPECT_LE(rows.BytesRead(), alph.size());
    }
};

TEST_P(AlphaFiles, EqualDwebp) {
    Decoded reference;
    const std::string file = Encode(GetParam(), reference);
    ExpectAlphaEqual(file, reference);
}

TEST_P(AlphaFiles, EachFilterForced) {
    Decoded ignored;
    const std::string file = Encode(GetParam(), ignored);
    std::size_t offset = 0;
    ASSERT_FALSE(Chunk(file, "ALPH", &offset).empty());
    for (const int filter : {0, 1, 2, 3}) {
        std::string forced = file;
        forced[offset] = static_cast<char>((forced[offset] & ~0x0C) | (filter << 2));
        Decoded reference;
        Reference(forced, reference);
        SCOPED_TRACE("filter " + std::to_string(filter));
        ExpectAlphaEqual(forced, reference);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlphaFiles,
    testing::Values(FileCase{"filter-none", Content::Alpha, 0, 157, 95, "-q 80 -alpha_filter none"},
                    FileCase{"filter-fast", Content::Alpha, 0, 157, 95, "-q 80 -alpha_filter fast"},
                    FileCase{"filter-best", Content::Alpha, 0, 157, 95, "-q 80 -alpha_filter best"},
                    FileCase{"raw", Content::Alpha, 0, 157, 95, "-q 80 -alpha_method 0"},
                    FileCase{"raw-filter-best", Content::Alpha, 0, 157, 95, "-q 80 -alpha_method 0 -alpha_filter best"},
                    FileCase{"lossless", Content::Alpha, 0, 157, 95, "-q 80 -alpha_method 1"},
                    FileCase{"quantised", Content::Alpha, 0, 157, 95, "-q 80 -alpha_q 40"},
                    FileCase{"quantised-best", Content::Alpha, 0, 157, 95, "-q 80 -alpha_q 10 -alpha_filter best"},
                    FileCase{"odd-size", Content::Alpha, 0, 3, 5, "-q 50"},
                    FileCase{"one-column", Content::Alpha, 0, 1, 201, "-q 50 -alpha_filter best"},
                    FileCase{"wide", Content::Alpha, 0, 1001, 40, "-q 70"}),
    [](const testing::TestParamInfo<FileCase>& info) { return CaseName(info.param.name); });

class LibwebpSample : public EncodedFiles {};

// libwebp's own sample (tests/data/libwebp/README.md): 2048 x 396, subtract-green.
TEST_F(LibwebpSample, EqualsDwebp) {
    const std::string path = std::string(LCD_SOURCE_DIR) + "/tests/data/libwebp/test_webp_js.webp";
    Decoded reference;
    const std::string file = Reference(Slurp(path), reference);
    ASSERT_EQ(reference.width, 2048);
    ExpectRowsEqual(Chunk(file, "VP8L"), reference);
}

// --- Streams written bit by bit ---

// A stream whose green code has two literals and the copy lengths 3073..4096 (prefix 23; 22 unused),
// red, blue and alpha one symbol each, the distance one prefix symbol: each pixel or copy costs 2 bits
// and the extra bits of its length and distance.
class TwoColourStream {
public:
    TwoColourStream(int width, int height, std::uint32_t farthestDistance) : distancePrefix_(Vp8lWriter::Prefix(farthestDistance + 120)) {
        Vp8lHeader(out_, width, height);
        out_.Bits(0, 1);  // no transform
        out_.Bits(0, 1);  // no colour cache
        out_.Bits(0, 1);  // one prefix code group
        out_.EvenCode({0x40, 0xC0, 256 + 22, 256 + 23}, 280);
        out_.SimpleCode(0x11);  // red
        out_.SimpleCode(0x22);  // blue
        out_.SimpleCode(0xFF);  // alpha
        out_.SimpleCode(distancePrefix_);
    }
    void Literal(bool second) { out_.EvenSymbol(second ? 1 : 0, 4); }
    // A copy of 3073..4096 pixels from `distance` back, in the same prefix range as the farthest.
    void Copy(std::uint32_t length, std::uint32_t distance) {
        out_.EvenSymbol(3, 4);
        out_.Extra(length);
        EXPECT_EQ(Vp8lWriter::Prefix(distance + 120), distancePrefix_);
        out_.Extra(distance + 120);
    }
    std::string Bytes() const { return out_.Bytes(); }

private:
    Vp8lWriter out_;
    int distancePrefix_;
};

// A picture of `period` pixels of a two-colour pattern, then copies of it from `distance` back.
std::string PatternStream(int width, int height, std::uint32_t period, std::uint32_t distance) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    TwoColourStream stream(width, height, distance);
    for (std::uint32_t i = 0; i < period; ++i) stream.Literal(((i * 7) ^ (i / 13)) % 3 == 0);
    std::uint64_t at = period;
    while (at < pixels) {
        const std::uint64_t left = pixels - at;
        // 3073..4096 pixels a copy; the last two share what is left when it is less than two copies.
        std::uint64_t length = left <= 4096 ? left : left < 3073 + 4096 ? left - 3073 : 4096;
        if (length < 3073) {
            // Too short for the copies' code: literals of the same pattern.
            for (; at < pixels; ++at) stream.Literal(false);
            break;
        }
        stream.Copy(static_cast<std::uint32_t>(length), distance);
        at += length;
    }
    return stream.Bytes();
}

class WrittenStreams : public EncodedFiles {};

// The widest picture the format has, 16384 pixels (more than cwebp takes), with copies from 63 rows
// back: the window stays 2^20 pixels (4 MB) where the picture has 16.8 million.
TEST_F(WrittenStreams, WidestPictureHoldsItsWindowNotThePicture) {
    const std::string stream = PatternStream(16384, 1024, 16384 * 63, 16384 * 63);
    Decoded reference;
    Reference(testing_support::LosslessFile(stream), reference);
    ExpectRowsEqual(stream, reference);
    LosslessRows rows(Bytes(stream), stream.size());
    EXPECT_EQ(rows.WindowPixels(), std::size_t{1} << 20);
    EXPECT_LT(rows.HeldBytes(), (std::size_t{1} << 22) + 512 * 1024);
}

// The tallest column the format has, 16384 pixels (its sizes are 14 bits), copies from 10000 back:
// the window is the whole picture, smaller than 2^20 pixels, and rows of one pixel cost nothing.
TEST_F(WrittenStreams, TallestColumnHoldsThePictureAsItsWindow) {
    const std::string stream = PatternStream(1, 16384, 10000, 10000);
    Decoded reference;
    Reference(testing_support::LosslessFile(stream), reference);
    ExpectRowsEqual(stream, reference);
    LosslessRows rows(Bytes(stream), stream.size());
    EXPECT_EQ(rows.WindowPixels(), 16384u);
    EXPECT_LT(rows.HeldBytes(), 16384u * 4 + 16 * 1024);
}

// The farthest copy there is: 1048456 pixels back, from the first row to the last of a picture larger
// than the window.
TEST_F(WrittenStreams, FarthestCopy) {
    const std::string stream = PatternStream(2048, 1024, 1048456, 1048456);
    Decoded reference;
    Reference(testing_support::LosslessFile(stream), reference);
    ExpectRowsEqual(stream, reference);
}

struct Refusal {
    const char* name;
    std::function<std::string()> stream;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// A 4 x 2 stream: its codes written by `codes`, then `pixels` (after any transforms `transforms`).
std::string Stream4x2(const std::function<void(Vp8lWriter&)>& transforms, const std::function<void(Vp8lWriter&)>& codes,
                      const std::function<void(Vp8lWriter&)>& pixels) {
    Vp8lWriter out;
    Vp8lHeader(out, 4, 2);
    transforms(out);
    out.Bits(0, 1);  // no more transforms
    codes(out);
    pixels(out);
    return out.Bytes();
}

const auto NoTransforms = [](Vp8lWriter&) {};
// No cache, one group: green literal 0x40 or a copy of length 1..4 (prefixes 0..3 share 8 symbols),
// distances by the prefix symbol `distance`.
std::function<void(Vp8lWriter&)> CopyCodes(int distancePrefix) {
    return [distancePrefix](Vp8lWriter& out) {
        out.Bits(0, 1);
        out.Bits(0, 1);
        out.EvenCode({0x40, 0x41, 0x42, 0x43, 256, 257, 258, 259}, 280);
        out.SimpleCode(0);
        out.SimpleCode(0);
        out.SimpleCode(255);
        out.SimpleCode(distancePrefix);
    };
}
std::function<void(Vp8lWriter&)> Literals(int count) {
    return [count](Vp8lWriter& out) {
        for (int i = 0; i < count; ++i) out.EvenSymbol(i % 4, 8);
    };
}

// Prefix codes chosen by blocks of 4 x 4 (the entropy image) on a picture of 37 x 9: blocks of one
// pixel that takes no bits, the others literals, copies and the colour cache, which the blocks of one
// pixel fill too.
TEST_F(WrittenStreams, BlocksOfOneColourBesideCodedOnes) {
    constexpr int Width = 37;
    constexpr int Height = 9;
    constexpr std::uint32_t Fixed = 0xFF443355;  // ARGB
    constexpr int CacheBits = 3;
    constexpr int FixedInCache = static_cast<int>((Fixed * 0x1E35A7BDU) >> (32 - CacheBits));
    const auto coded = [](int x, int y) { return ((x / 4) + (y / 4)) % 2 == 1; };
    Vp8lWriter out;
    Vp8lHeader(out, Width, Height);
    out.Bits(0, 1);  // no transform
    out.Bits(1, 1);  // a colour cache
    out.Bits(CacheBits, 4);
    out.Bits(1, 1);  // an entropy image
    out.Bits(0, 3);  // of blocks of 4 x 4: 10 x 3, its group the green of each
    out.Bits(0, 1);
    out.SimpleCode(0, 1);
    for (int c = 0; c < 4; ++c) out.SimpleCode(0);
    for (int by = 0; by < 3; ++by) {
        for (int bx = 0; bx < 10; ++bx) out.Bits(coded(4 * bx, 4 * by) ? 1 : 0, 1);
    }
    // Group 0: the one pixel.
    out.SimpleCode(0x33);
    out.SimpleCode(0x44);
    out.SimpleCode(0x55);
    out.SimpleCode(0xFF);
    out.SimpleCode(0);
    // Group 1: two literals, a copy of the pixel to the left (distance code 2), the cache's entry of the
    // one pixel.
    out.EvenCode({0x10, 0x20, 256, 280 + FixedInCache}, 280 + (1 << CacheBits));
    out.SimpleCode(0x01);
    out.SimpleCode(0x02);
    out.SimpleCode(0x80);
    out.SimpleCode(1);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (coded(x, y)) out.EvenSymbol((x * 3 + y + 3) % 4, 4);  // the cache first
        }
    }
    const std::string stream = out.Bytes();
    Decoded reference;
    Reference(testing_support::LosslessFile(stream), reference);
    ExpectRowsEqual(stream, reference);
}

// The refusals' streams, kept to the rules: a copy of the last 2 pixels from 1 back (distance code
// 121), and one of 1 pixel from the pixel above (code 1, the near neighbourhood's first).
TEST_F(WrittenStreams, RefusalsStreamsKeptToTheRulesDecode) {
    const std::string far = Stream4x2(NoTransforms, CopyCodes(Vp8lWriter::Prefix(121)), [](Vp8lWriter& out) {
        Literals(6)(out);
        out.EvenSymbol(5, 8);  // length 2
        out.Extra(121);
    });
    const std::string near = Stream4x2(NoTransforms, CopyCodes(0), [](Vp8lWriter& out) {
        Literals(4)(out);
        out.EvenSymbol(4, 8);  // length 1, from the pixel above
        Literals(3)(out);
    });
    for (const std::string& stream : {far, near, Stream4x2(NoTransforms, CopyCodes(0), Literals(8))}) {
        Decoded reference;
        Reference(testing_support::LosslessFile(stream), reference);
        ExpectRowsEqual(stream, reference);
    }
}

class Refusals : public testing_support::TempDirFixture, public testing::WithParamInterface<Refusal> {};

// Each stream breaks one of the format's rules, and dwebp refuses it too.
TEST_P(Refusals, AreInvalidAsForDwebp) {
    const std::string stream = GetParam().stream();
    const auto decodeAll = [&stream] {
        LosslessRows rows(Bytes(stream), stream.size());
        while (rows.NextRow() != nullptr) {
        }
    };
    EXPECT_THROW(decodeAll(), decoders::InvalidPicture);
    const std::string webp = (dir / "refused.webp").string();
    Spit(webp, testing_support::LosslessFile(stream));
    EXPECT_EQ(Dwebp(webp, (dir / "refused.pam").string()).width, 0) << "dwebp decodes it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(
        Refusal{"copy-before-the-first-pixel",
                [] {
                    // Two literals, then a copy from 3 back.
                    return Stream4x2(NoTransforms, CopyCodes(2), [](Vp8lWriter& out) {
                        Literals(2)(out);
                        out.EvenSymbol(4, 8);  // length 1
                        for (int i = 0; i < 6; ++i) out.EvenSymbol(0, 8);
                    });
                }},
        Refusal{"copy-past-the-last-pixel",
                [] {
                    // Six literals, then a copy of 3 pixels where 2 are left; distance code 121: 1 back.
                    return Stream4x2(NoTransforms, CopyCodes(Vp8lWriter::Prefix(121)), [](Vp8lWriter& out) {
                        Literals(6)(out);
                        out.EvenSymbol(6, 8);  // length 3
                        out.Extra(121);
                    });
                }},
        Refusal{"cut-short",
                [] {
                    // Half of it: libwebp reads on past a stream into the file's padding byte.
                    std::string s = Stream4x2(NoTransforms, CopyCodes(0), Literals(8));
                    return s.substr(0, s.size() / 2);
                }},
        Refusal{"version-1",
                [] {
                    Vp8lWriter out;
                    out.Bits(0x2F, 8);
                    out.Bits(3, 14);
                    out.Bits(1, 14);
                    out.Bits(0, 1);
                    out.Bits(1, 3);
                    return out.Bytes() + std::string(20, '\0');
                }},
        Refusal{"not-vp8l", [] { return std::string("\x2e") + Stream4x2(NoTransforms, CopyCodes(0), Literals(8)).substr(1); }},
        Refusal{"a-transform-twice",
                [] {
                    return Stream4x2(
                        [](Vp8lWriter& out) {
                            for (int i = 0; i < 2; ++i) {
                                out.Bits(1, 1);
                                out.Bits(2, 2);  // subtract green
                            }
                        },
                        CopyCodes(0), Literals(8));
                }},
        Refusal{"cache-of-12-bits",
                [] {
                    return Stream4x2(
                        NoTransforms,
                        [](Vp8lWriter& out) {
                            out.Bits(1, 1);
                            out.Bits(12, 4);
                        },
                        Literals(8));
                }},
        Refusal{"incomplete-code",
                [] {
                    return Stream4x2(
                        NoTransforms,
                        [](Vp8lWriter& out) {
                            out.Bits(0, 1);
                            out.Bits(0, 1);
                            // Green: three symbols of 2 bits, a quarter of the codes unused.
                            out.Bits(0, 1);
                            out.Bits(1, 4);  // five lengths: 17, 18, 0, 1, 2
                            for (int l : {0, 0, 1, 0, 1}) out.Bits(static_cast<std::uint32_t>(l), 3);
                            out.Bits(0, 1);
                            for (int s = 0; s < 280; ++s) out.Bits(s < 3 ? 1 : 0, 1);
                        },
                        Literals(8));
                }},
        Refusal{"oversubscribed-code",
                [] {
                    return Stream4x2(
                        NoTransforms,
                        [](Vp8lWriter& out) {
                            out.Bits(0, 1);
                            out.Bits(0, 1);
                            // Green: three symbols of 1 bit.
                            out.Bits(0, 1);
                            out.Bits(0, 4);  // four lengths: 17, 18, 0, 1
                            for (int l : {0, 0, 1, 1}) out.Bits(static_cast<std::uint32_t>(l), 3);
                            out.Bits(0, 1);
                            for (int s = 0; s < 280; ++s) out.Bits(s < 3 ? 1 : 0, 1);
                        },
                        Literals(8));
                }},
        Refusal{"zeros-past-the-alphabet",
                [] {
                    return Stream4x2(
                        NoTransforms,
                        [](Vp8lWriter& out) {
                            out.Bits(0, 1);
                            out.Bits(0, 1);
                            // Green's lengths: 138 zeros (code 18) three times, 414 of 280.
                            out.Bits(0, 1);
                            out.Bits(0, 4);
                            for (int l : {0, 1, 1, 0}) out.Bits(static_cast<std::uint32_t>(l), 3);
                            out.Bits(0, 1);
                            for (int i = 0; i < 3; ++i) {
                                out.Bits(1, 1);
                                out.Bits(127, 7);
                            }
                        },
                        Literals(8));
                }},
        Refusal{"more-lengths-than-the-alphabet",
                [] {
                    return Stream4x2(
                        NoTransforms,
                        [](Vp8lWriter& out) {
                            out.Bits(0, 1);
                            out.Bits(0, 1);
                            out.Bits(0, 1);
                            out.Bits(0, 4);
                            for (int l : {0, 0, 1, 1}) out.Bits(static_cast<std::uint32_t>(l), 3);
                            out.Bits(1, 1);       // a count of lengths follows,
                            out.Bits(7, 3);       // in 16 bits:
                            out.Bits(65535, 16);  // 65537
                        },
                        Literals(8));
                }},
        Refusal{"no-symbol-in-the-alphabet",
                [] {
                    // The distance code's simple symbols are 8 bits, its alphabet 40: both dropped.
                    return Stream4x2(NoTransforms, CopyCodes(200), Literals(8));
                }}),
    [](const testing::TestParamInfo<Refusal>& info) { return CaseName(info.param.name); });

// --- Damage to encoders' files ---

class Damage : public EncodedFiles {
protected:
    // Decodes every row; true when the stream decoded, false on InvalidPicture (any other error fails).
    static bool Decodes(const std::string& stream) {
        try {
            LosslessRows rows(Bytes(stream), stream.size());
            while (rows.NextRow() != nullptr) {
            }
            return true;
        } catch (const decoders::InvalidPicture&) {
            return false;
        }
    }
    static bool AlphaDecodes(const std::string& alph, int width, int height) {
        try {
            AlphaRows rows(Bytes(alph), alph.size(), width, height);
            while (rows.NextRow() != nullptr) {
            }
            return true;
        } catch (const decoders::InvalidPicture&) {
            return false;
        }
    }
};

// Cut short anywhere, a stream is refused: its last byte holds bits that the last pixels need. Bytes
// flipped give a picture or a refusal, never a crash or a read beyond the data (the asan build).
TEST_F(Damage, CutShortIsInvalidFlippedIsSafe) {
    for (const FileCase& c : {FileCase{"photo", Content::Photo, 0, 120, 80, "-lossless -z 9"},
                              FileCase{"palette", Content::Palette, 4, 120, 80, "-lossless"},
                              FileCase{"alpha", Content::Alpha, 0, 120, 80, "-lossless -exact"}}) {
        SCOPED_TRACE(c.name);
        Decoded reference;
        const std::string stream = Chunk(Encode(c, reference), "VP8L");
        ASSERT_TRUE(Decodes(stream));
        for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{5}, std::size_t{9},
                                   std::size_t{30}, stream.size() / 4, stream.size() / 2, stream.size() - 2,
                                   stream.size() - 1}) {
            EXPECT_FALSE(Decodes(stream.substr(0, length))) << "cut to " << length << " bytes";
        }
        for (std::size_t at = 0; at < stream.size(); at += 1 + at / 8) {
            std::string flipped = stream;
            flipped[at] = static_cast<char>(~flipped[at]);
            Decodes(flipped);
        }
    }
}

TEST_F(Damage, AlphaCutShortIsInvalidFlippedIsSafe) {
    for (const char* options : {"-q 80 -alpha_method 1 -alpha_filter best", "-q 80 -alpha_method 0"}) {
        SCOPED_TRACE(options);
        Decoded reference;
        const std::string alph = Chunk(Encode({"alpha", Content::Alpha, 0, 120, 80, options}, reference), "ALPH");
        ASSERT_TRUE(AlphaDecodes(alph, 120, 80));
        for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{3}, alph.size() / 2, alph.size() - 1}) {
            EXPECT_FALSE(AlphaDecodes(alph.substr(0, length), 120, 80)) << "cut to " << length << " bytes";
        }
        for (std::size_t at = 1; at < alph.size(); at += 1 + at / 8) {
            std::string flipped = alph;
            flipped[at] = static_cast<char>(~flipped[at]);
            AlphaDecodes(flipped, 120, 80);
        }
        // The header's method 2 and 3, preprocessing 2 and 3 and its reserved bits do not exist.
        for (const int header : {0x02, 0x03, 0x20, 0x30, 0x40, 0x80}) {
            std::string bad = alph;
            bad[0] = static_cast<char>(header);
            EXPECT_FALSE(AlphaDecodes(bad, 120, 80)) << "header " << header;
        }
    }
}

}  // namespace
