// The font against its table, and the cell it draws: exact port bytes and what the display makes of
// them.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "ProbePort.h"
#include "WireBytes.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "text/GlyphTable.h"

using testing_support::ProbePort;
using testing_support::WireBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The font: code | its column bytes, left to right, for the codes 32 to 127.
constexpr const char* FontFixture = R"(
20 | 00 00 00 00 00
21 | 00 00 5F 00 00
22 | 00 07 00 07 00
23 | 14 7F 14 7F 14
24 | 24 2A 7F 2A 12
25 | 23 13 08 64 62
26 | 36 49 55 22 50
27 | 00 05 03 00 00
28 | 00 1C 22 41 00
29 | 00 41 22 1C 00
2A | 14 08 3E 08 14
2B | 08 08 3E 08 08
2C | 00 50 30 00 00
2D | 08 08 08 08 08
2E | 00 60 60 00 00
2F | 20 10 08 04 02
30 | 3E 51 49 45 3E
31 | 00 42 7F 40 00
32 | 42 61 51 49 46
33 | 21 41 45 4B 31
34 | 18 14 12 7F 10
35 | 27 45 45 45 39
36 | 3C 4A 49 49 30
37 | 01 71 09 05 03
38 | 36 49 49 49 36
39 | 06 49 49 29 1E
3A | 00 36 36 00 00
3B | 00 56 36 00 00
3C | 08 14 22 41 00
3D | 14 14 14 14 14
3E | 00 41 22 14 08
3F | 02 01 51 09 06
40 | 32 49 79 41 3E
41 | 7E 11 11 11 7E
42 | 7F 49 49 49 36
43 | 3E 41 41 41 22
44 | 7F 41 41 22 1C
45 | 7F 49 49 49 41
46 | 7F 09 09 09 01
47 | 3E 41 49 49 7A
48 | 7F 08 08 08 7F
49 | 00 41 7F 41 00
4A | 20 40 41 3F 01
4B | 7F 08 14 22 41
4C | 7F 40 40 40 40
4D | 7F 02 0C 02 7F
4E | 7F 04 08 10 7F
4F | 3E 41 41 41 3E
50 | 7F 09 09 09 06
51 | 3E 41 51 21 5E
52 | 7F 09 19 29 46
53 | 46 49 49 49 31
54 | 01 01 7F 01 01
55 | 3F 40 40 40 3F
56 | 1F 20 40 20 1F
57 | 3F 40 38 40 3F
58 | 63 14 08 14 63
59 | 07 08 70 08 07
5A | 61 51 49 45 43
5B | 00 7F 41 41 00
5C | 02 04 08 10 20
5D | 00 41 41 7F 00
5E | 04 02 01 02 04
5F | 40 40 40 40 40
60 | 00 01 02 04 00
61 | 20 54 54 54 78
62 | 7F 48 44 44 38
63 | 38 44 44 44 20
64 | 38 44 44 48 7F
65 | 38 54 54 54 18
66 | 08 7E 09 01 02
67 | 0C 52 52 52 3E
68 | 7F 08 04 04 78
69 | 00 44 7D 40 00
6A | 20 40 44 3D 00
6B | 7F 10 28 44 00
6C | 00 41 7F 40 00
6D | 7C 04 18 04 78
6E | 7C 08 04 04 78
6F | 38 44 44 44 38
70 | 7C 14 14 14 08
71 | 08 14 14 18 7C
72 | 7C 08 04 04 08
73 | 48 54 54 54 20
74 | 04 3F 44 40 20
75 | 3C 40 40 20 7C
76 | 1C 20 40 20 1C
77 | 3C 40 30 40 3C
78 | 44 28 10 28 44
79 | 0C 50 50 50 3C
7A | 44 64 54 4C 44
7B | 00 08 36 41 00
7C | 00 00 7F 00 00
7D | 00 41 36 08 00
7E | 10 08 08 10 08
7F | 78 46 41 46 78
)";

// The fixture is read as a stream of tokens: the code, the bar as a single character, then five
// column bytes. All numbers are hexadecimal, so the first row's "20" is code 32.
TEST(GlyphTableTest, EveryEntryMatchesTheFont) {
    std::istringstream fixture(FontFixture);
    for (int code = 32; code <= 127; ++code) {
        unsigned listed = 0;
        char bar = 0;
        ASSERT_TRUE(fixture >> std::hex >> listed >> bar) << "fixture ends before code " << code;
        // The codes must follow one another without a gap. A missing or doubled row ends the test
        // here, before its bytes are compared with another glyph's.
        ASSERT_EQ(listed, static_cast<unsigned>(code));
        for (int column = 0; column < 5; ++column) {
            unsigned value = 0;
            ASSERT_TRUE(fixture >> std::hex >> value) << "fixture ends before code " << code;
            // The table starts at the space, so a code's entry is code - 32: 'A' (65) is entry 33.
            EXPECT_EQ(GlyphTable[code - 32][column], value) << "code 0x" << std::hex << code << " column " << column;
        }
    }
    std::string rest;
    // Only white space may be left after code 127, and then reading another token fails.
    EXPECT_FALSE(fixture >> rest) << "fixture has more glyphs than the table";
}

TEST(GlyphTableTest, NoGlyphReachesTheEighthRow) {
    for (int code = 32; code <= 127; ++code) {
        // Bit 7 is the lowest row of a bank. Keeping it clear in each column leaves an empty row
        // between a line of text and the line in the bank below.
        for (std::uint8_t column : GlyphTable[code - 32]) EXPECT_LE(column, 0x7F) << "code " << code;
    }
}

class PutCharTest : public ::testing::Test {
protected:
    void SetUp() override {
        PortImage = 0xF8;  // idle after the reset pulse
        // The commands that set the address belong to the controller's basic instruction set, so
        // this has to come before any LcdGotoXY in the tests.
        LcdCommand(CmdFunctionSetBasic);
        port.ClearBytes();
        // The expected wire starts from the same line states as PortImage and takes the same
        // command, then drops its bytes just as the port did, so that a test compares only what it
        // sends itself.
        wire = WireBytes(0xF8).Command(CmdFunctionSetBasic).ClearBytes();
    }
    ProbePort port;
    WireBytes wire;  // the bytes expected from here on: the same steps on the wire
};

// A code and what LcdPutChar sends for it: five glyph columns and an empty sixth, or nothing at
// all.
struct CellCase {
    const char* name;
    std::uint8_t code;
    Bytes data;  // the data bytes on the wire; none for a code without a glyph
};

void PrintTo(const CellCase& cell, std::ostream* out) { *out << cell.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that PutCharTest already has.
class PutCharBytesTest : public PutCharTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(PutCharBytesTest, SendsTheGlyphAndOneEmptyColumnOrNothing) {
    const CellCase& cell = GetParam();
    LcdPutChar(cell.code);
    EXPECT_EQ(port.Bytes(), wire.Data(cell.data).Bytes());
}

// 31 and 128 are the nearest codes outside the font's range of 32 to 127, and 0 and 255 the ends
// of the byte. A space is a glyph of its own: it sends six zero bytes, which erase what the cell
// showed before, whereas a code outside the range sends none.
INSTANTIATE_TEST_SUITE_P(
    Codes, PutCharBytesTest,
    ::testing::Values(CellCase{"space_blanks_its_cell", 32, {0, 0, 0, 0, 0, 0}},
                      CellCase{"letter_A", 'A', {0x7E, 0x11, 0x11, 0x11, 0x7E, 0x00}},
                      CellCase{"tilde", '~', {0x10, 0x08, 0x08, 0x10, 0x08, 0x00}},
                      CellCase{"code_127_house", 127, {0x78, 0x46, 0x41, 0x46, 0x78, 0x00}},
                      CellCase{"code_0", 0, {}}, CellCase{"backspace", 8, {}}, CellCase{"code_31", 31, {}},
                      CellCase{"code_128", 128, {}}, CellCase{"umlaut_a", 0xE4, {}},
                      CellCase{"code_255", 255, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PutCharTest, EveryGlyphLandsInRamAndAdvancesTheAddressBySixColumns) {
    const auto& display = port.Display();
    for (int code = 32; code <= 127; ++code) {
        // Going back to the same cell for each code keeps the expected address fixed. Without it
        // the glyphs would run on across the display.
        LcdGotoXY(12, 3);
        LcdPutChar(static_cast<std::uint8_t>(code));
        for (int column = 0; column < 6; ++column) {
            const std::uint8_t expected = column < 5 ? GlyphTable[code - 32][column] : 0;
            // RAM is indexed by bank * 84 + column, so this cell covers bytes 264 to 269. The
            // sixth is the empty column that separates two characters.
            ASSERT_EQ(display.Ram()[3 * 84 + 12 + column], expected) << "code " << code << " column " << column;
        }
        ASSERT_EQ(display.X(), 18);
        ASSERT_EQ(display.Y(), 3);
    }
}

TEST_F(PutCharTest, TheLastCellOfABankCarriesTheAddressIntoTheNext) {
    // 84 columns hold 14 cells of 6, and the last begins at column 78. Its sixth byte fills column
    // 83, after which the address goes on at column 0 of bank 3.
    LcdGotoXY(78, 2);
    LcdPutChar('H');
    EXPECT_EQ(port.Display().X(), 0);
    EXPECT_EQ(port.Display().Y(), 3);
    // The first column of 'H' is its full left stem, 0x7F, and the cell's last byte is the empty
    // column: both are still in bank 2, so the glyph isn't split between banks.
    EXPECT_EQ(port.Display().Ram()[2 * 84 + 78], 0x7F);
    EXPECT_EQ(port.Display().Ram()[2 * 84 + 83], 0x00);
}

}  // namespace
