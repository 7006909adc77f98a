// The readers of black-and-white files of our own (PBM, XBM, a frame as a C array): what they take
// beyond what lcdtool export writes (the plain PBM, comments, other sizes stretched as every decoder
// stretches, the ways C writes numbers), and the damaged files they refuse rather than guess at.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "decoders/PictureFileError.h"
#include "decoders/carray/CArrayReader.h"
#include "decoders/netpbm/PbmReader.h"
#include "decoders/xbm/XbmReader.h"

namespace {

using Reader = std::function<decoders::StretchedPicture(std::istream&, std::uint64_t, int, int, std::uint64_t,
                                                        decoders::StretchSampling)>;

constexpr std::uint64_t NoLimit = ~std::uint64_t{0};

decoders::StretchedPicture Read(const Reader& read, const std::string& bytes, int width, int height,
                                std::uint64_t limit = NoLimit) {
    std::istringstream in(bytes);
    return read(in, bytes.size(), width, height, limit, decoders::StretchSampling::Nearest);
}

// The picture as text, '#' black and '.' white, a line a row.
std::string Shown(const decoders::StretchedPicture& picture, int width) {
    std::string text;
    for (std::size_t i = 0; i < picture.colours.size(); ++i) {
        text += picture.colours[i] == ColourBlack ? '#' : picture.colours[i] == ColourWhite ? '.' : '?';
        if (i % static_cast<std::size_t>(width) == static_cast<std::size_t>(width) - 1) text += '\n';
    }
    return text;
}

// "loads" or the error's text.
std::string Outcome(const Reader& read, const std::string& bytes, std::uint64_t limit = NoLimit) {
    try {
        Read(read, bytes, 84, 48, limit);
        return "loads";
    } catch (const decoders::PictureFileError& error) {
        return error.what();
    }
}

const std::string Invalid = "Bild ist ungültig";

// The same 3 x 2 picture, "#.#" over ".##", in each form a reader takes, stretched to 6 x 4.
TEST(BilevelReaders, EachFormOfAPictureShowsTheSame) {
    const std::string shown = "##..##\n##..##\n..####\n..####\n";
    const std::pair<std::string, std::string> pbms[] = {
        {"plain", "P1\n3 2\n1 0 1\n0 1 1\n"},
        {"plain without blanks, comments", "P1 # made by hand\n3 # wide\n2\n101011"},
        {"raw, padding bits set", std::string("P4\n3 2\n") + "\xBF\x7F"},
        {"raw, comment in the header", std::string("P4\n#x\n3 2\n") + "\xA0\x60"},
    };
    for (const auto& [name, bytes] : pbms) {
        EXPECT_EQ(Shown(Read(decoders::ReadPbmStretched, bytes, 6, 4), 6), shown) << name;
    }
    const std::string xbm =
        "/* GIMP */\n#define p_width 3\n#define p_height 2\n#define p_x_hot 1\n#define p_y_hot 0\n"
        "static char p_bits[] = {\n 0x05, 0x06 };\n";
    EXPECT_EQ(Shown(Read(decoders::ReadXbmStretched, xbm, 6, 4), 6), shown);
}

TEST(BilevelReaders, PbmAndXbmDamagedOrTooLarge) {
    const std::pair<std::string, std::string> pbms[] = {
        {"P2\n1 1\n1\n0\n", Invalid},         {"P1\n0 1\n", Invalid},
        {"P1\n2 2\n1 0 1\n", Invalid},        {"P1\n2 1\n1 2\n", Invalid},
        {"P4\n9 2\n\x01\x02\x03", Invalid},   {"P1\n2x 1\n1 0", Invalid},
        {"P4\n40000 40000\n", "Bild ist zu groß (40.000 × 40.000 Pixel)"},
    };
    for (const auto& [bytes, outcome] : pbms) {
        EXPECT_EQ(Outcome(decoders::ReadPbmStretched, bytes, 1000000), outcome) << bytes;
    }
    const std::string head = "#define a_width 9\n#define a_height 2\n";
    const std::pair<std::string, std::string> xbms[] = {
        {head + "static char a_bits[] = { 1, 2, 3, 4 };", "loads"},
        {head + "static char a_bits[] = { 1, 2, 3 };", Invalid},
        {head + "static char a_bits[] = { 1, 2, 3, 256 };", Invalid},
        {head + "static char a_bits[] = { 1, 2 3, 4 };", Invalid},
        {head + "static short a_bits[] = { 1, 2 };", Invalid},
        {"#define a_width 9\nstatic char a_bits[] = { 1, 2, 3, 4 };", Invalid},
        {"#define a_width 40000\n#define a_height 40000\nstatic char a_bits[] = {", "Bild ist zu groß (40.000 × 40.000 Pixel)"},
        {head + "/* never ends", Invalid},
    };
    for (const auto& [bytes, outcome] : xbms) {
        EXPECT_EQ(Outcome(decoders::ReadXbmStretched, bytes, 1000000), outcome) << bytes;
    }
}

// 504 numbers, the first `first`, the rest 0, written as C writes them.
std::string CArray(const std::string& before, const std::string& first, int rest) {
    std::string text = before + "{ " + first;
    for (int i = 0; i < rest; ++i) text += ", 0";
    return text + " };\n";
}

TEST(BilevelReaders, CArrayIsTheFrameBankByBank) {
    // Byte 0 (column 0 of bank 0): rows 0 and 7; byte 85 (column 1 of bank 1): row 8; the last byte
    // (column 83 of bank 5): row 47; in decimal, octal and hexadecimal, among comments.
    std::string first = "0x81 /* top left */";
    for (int i = 1; i < 85; ++i) first += ", 0";
    first += ", 01 // octal\n";
    const std::string text = CArray("#include <stdint.h>\n// a = b\nconst uint8_t f[] = ", first, 504 - 86 - 1);
    const std::string frame = text.substr(0, text.rfind(" };")) + ", 128 };";
    const decoders::StretchedPicture picture = Read(decoders::ReadCArrayStretched, frame, 84, 48);
    ASSERT_EQ(picture.colours.size(), 84u * 48u);
    std::string dark;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 84; ++x) {
            if (picture.colours[static_cast<std::size_t>(y * 84 + x)] == ColourBlack) {
                dark += std::to_string(x) + "," + std::to_string(y) + " ";
            }
        }
    }
    EXPECT_EQ(dark, "0,0 0,7 1,8 83,47 ");
    // Stretched to the preview: each pixel a 2 x 2 block.
    const decoders::StretchedPicture preview = Read(decoders::ReadCArrayStretched, frame, 168, 96);
    EXPECT_EQ(preview.colours[0], ColourBlack);
    EXPECT_EQ(preview.colours[168 + 1], ColourBlack);
    EXPECT_EQ(preview.colours[2], ColourWhite);
    EXPECT_EQ(preview.colours[95 * 168 + 167], ColourBlack);
}

TEST(BilevelReaders, CArrayRefusesAllButTheFrame) {
    const std::pair<std::string, std::string> cases[] = {
        {CArray("x = ", "1", 503), "loads"},
        {CArray("x = ", "1", 600), "loads"},  // what follows the first 504 is not read
        {CArray("x = ", "1", 502), Invalid},
        {CArray("x ", "1", 503), Invalid},
        {CArray("x = ", "256", 503), Invalid},
        {CArray("x = ", "-1", 503), Invalid},
        {CArray("x = ", "1u", 503), Invalid},
        {CArray("x = ", "{ 1", 503), Invalid},
        {CArray("x = ", "1,", 503), Invalid},
        {"", Invalid},
    };
    for (const auto& [text, outcome] : cases) {
        EXPECT_EQ(Outcome(decoders::ReadCArrayStretched, text), outcome) << text.substr(0, 40);
    }
}

}  // namespace
