// The glyphs the server draws text with: its own table for European text beside the system font, each
// glyph a picture of its own in the font's style, and which code point draws which glyph.

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>

#include "server/render/CellGlyphs.h"
#include "server/render/LatinGlyphs.h"
#include "text/GlyphTable.h"

using server::Glyph;
using server::GlyphOf;
using server::LatinGlyph;
using server::LatinGlyphCodes;
using server::ReplacementGlyph;

namespace {

// The width only pads: 0xA0 becomes U+00A0, while 0x10FFFF keeps its six digits. The cast makes
// the stream print a number, which it does not do for a char32_t.
std::string Hex(char32_t code) {
    std::ostringstream out;
    out << "U+" << std::uppercase << std::hex << std::setw(4) << std::setfill('0') << static_cast<unsigned>(code);
    return out.str();
}

// The code must lie between GlyphFirstCode and GlyphLastCode, as the index into the table is not
// checked. The cast keeps a char that is signed from giving a negative index.
Glyph SystemGlyph(char code) {
    const std::uint8_t* columns = GlyphTable[static_cast<unsigned char>(code) - GlyphFirstCode];
    return {columns[0], columns[1], columns[2], columns[3], columns[4]};
}

constexpr char32_t NoBreakSpace = 0xA0;

TEST(LatinGlyphs, HoldTheLettersAndSignsOfGermanAndOtherEuropeanText) {
    for (const char32_t code : std::u32string_view(U"äöüÄÖÜßéèêëàáâçñíóú°±µ§€£¿¡«»²ÉÈÀÇÑØøÅåæÆ")) {
        EXPECT_NE(LatinGlyph(code), nullptr) << Hex(code);
    }
    EXPECT_EQ(LatinGlyph(U'A'), nullptr);  // ASCII stays with the system font
}

TEST(LatinGlyphs, EachIsAPictureOfItsOwn) {
    const auto codes = LatinGlyphCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Dereferenced without a check, here and in the tests below: every code that
        // LatinGlyphCodes lists must have a glyph.
        const Glyph& glyph = *LatinGlyph(codes[i]);
        EXPECT_NE(glyph, ReplacementGlyph) << Hex(codes[i]);
        // Starting after i compares each pair once and no glyph with itself. A code listed twice
        // would fail here as well, since both entries lead to the same picture.
        for (std::size_t j = i + 1; j < codes.size(); ++j) {
            EXPECT_NE(glyph, *LatinGlyph(codes[j])) << Hex(codes[i]) << " and " << Hex(codes[j]);
        }
    }
}

// An accented letter that came out as its base letter, or a sign drawn like an ASCII one, would read
// as that letter; the no-break space alone looks like the space it is.
TEST(LatinGlyphs, NoneCopiesAGlyphOfTheSystemFont) {
    for (const char32_t code : LatinGlyphCodes()) {
        if (code == NoBreakSpace) {
            EXPECT_EQ(*LatinGlyph(code), SystemGlyph(' '));
            continue;
        }
        // The counter is an int so that the message prints the code as a number and not as a
        // character.
        for (int ascii = GlyphFirstCode; ascii <= GlyphLastCode; ++ascii) {
            EXPECT_NE(*LatinGlyph(code), SystemGlyph(static_cast<char>(ascii)))
                << Hex(code) << " is drawn as ASCII " << ascii;
        }
    }
}

TEST(LatinGlyphs, KeepTheFontsCellsBlankRowAndDrawSomething) {
    for (const char32_t code : LatinGlyphCodes()) {
        const Glyph& glyph = *LatinGlyph(code);
        bool dark = false;
        for (const std::uint8_t column : glyph) {
            // Each byte is one column with bit 0 as the top row, so 0x7F covers rows 0 to 6 and
            // bit 7 would be the eighth, which stays blank.
            EXPECT_LE(column, 0x7F) << Hex(code) << " reaches the eighth row";
            dark = dark || column != 0;
        }
        // Checks both ways: the no-break space must be blank and each other glyph must have at
        // least one dark pixel.
        EXPECT_EQ(dark, code != NoBreakSpace) << Hex(code);
    }
}

struct AccentCase {
    char32_t letter;
    char base;
};

// GoogleTest finds this by its name and argument type and uses it to describe a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const AccentCase& c, std::ostream* out) { *out << Hex(c.letter) << " over " << c.base; }

class SmallAccentedLetter : public testing::TestWithParam<AccentCase> {};

// A small letter keeps the system font's letter in rows 2 to 6 and carries its accent in rows 0 and 1
// (i without its dot), so that it lines up with the letters around it.
TEST_P(SmallAccentedLetter, IsItsBaseLetterUnderAnAccent) {
    const auto [letter, base] = GetParam();
    const Glyph& glyph = *LatinGlyph(letter);
    const Glyph plain = SystemGlyph(base);
    std::uint8_t accent = 0;
    for (std::size_t column = 0; column < glyph.size(); ++column) {
        // 0x7C selects bits 2 to 6, the rows of the letter's body. What the two glyphs have in
        // rows 0 and 1 is left out of the comparison, which is what lets the i lose its dot.
        EXPECT_EQ(glyph[column] & 0x7C, plain[column] & 0x7C) << "column " << column;
        // Gathered over all the columns, because an accent need not touch each of them; one dark
        // pixel in rows 0 or 1 is enough.
        accent |= glyph[column] & 0x03;
    }
    EXPECT_NE(accent, 0);
}

// Test names may hold only ASCII letters, digits and underscores, so each case is named by its
// letter's code in decimal: à, U+00E0, becomes U224.
INSTANTIATE_TEST_SUITE_P(
    Letters, SmallAccentedLetter,
    testing::Values(AccentCase{U'à', 'a'}, AccentCase{U'á', 'a'}, AccentCase{U'â', 'a'}, AccentCase{U'ã', 'a'},
                    AccentCase{U'ä', 'a'}, AccentCase{U'è', 'e'}, AccentCase{U'é', 'e'}, AccentCase{U'ê', 'e'},
                    AccentCase{U'ë', 'e'}, AccentCase{U'ì', 'i'}, AccentCase{U'í', 'i'}, AccentCase{U'î', 'i'},
                    AccentCase{U'ï', 'i'}, AccentCase{U'ñ', 'n'}, AccentCase{U'ò', 'o'}, AccentCase{U'ó', 'o'},
                    AccentCase{U'ô', 'o'}, AccentCase{U'õ', 'o'}, AccentCase{U'ö', 'o'}, AccentCase{U'ù', 'u'},
                    AccentCase{U'ú', 'u'}, AccentCase{U'û', 'u'}, AccentCase{U'ü', 'u'}, AccentCase{U'ý', 'y'},
                    AccentCase{U'ÿ', 'y'}),
    [](const auto& info) { return "U" + std::to_string(static_cast<unsigned>(info.param.letter)); });

// The name becomes part of the test's name, so it must be unique and made of ASCII letters, digits
// and underscores.
struct CodeCase {
    const char* name;
    char32_t code;
    Glyph expected;
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class GlyphOfCode : public testing::TestWithParam<CodeCase> {};

TEST_P(GlyphOfCode, DrawsFromItsTable) { EXPECT_EQ(GlyphOf(GetParam().code), GetParam().expected); }

// Codes 0x80 to 0x9F are taken as Windows-1252: 0x80 draws the euro sign, while 0x81, which has no
// character there, draws the replacement. Typographic quotes and dashes fall back to their ASCII
// forms. The LatinGlyph results are dereferenced while the cases are built, so a glyph missing
// from the table would not show up as an ordinary failed test.
INSTANTIATE_TEST_SUITE_P(
    Codes, GlyphOfCode,
    testing::Values(CodeCase{"space", U' ', SystemGlyph(' ')}, CodeCase{"letter_A", U'A', SystemGlyph('A')},
                    CodeCase{"tilde", U'~', SystemGlyph('~')}, CodeCase{"code_127", 0x7F, SystemGlyph(0x7F)},
                    CodeCase{"a_umlaut", U'ä', *LatinGlyph(U'ä')}, CodeCase{"sharp_s", U'ß', *LatinGlyph(U'ß')},
                    CodeCase{"euro", U'€', *LatinGlyph(U'€')},
                    CodeCase{"windows_1252_euro", 0x80, *LatinGlyph(U'€')},
                    CodeCase{"windows_1252_ellipsis", 0x85, *LatinGlyph(U'…')},
                    CodeCase{"windows_1252_right_quote", 0x92, SystemGlyph('\'')},
                    CodeCase{"right_single_quote", U'’', SystemGlyph('\'')},
                    CodeCase{"left_double_quote", U'“', SystemGlyph('"')},
                    CodeCase{"en_dash", U'–', SystemGlyph('-')}, CodeCase{"minus", U'−', SystemGlyph('-')},
                    CodeCase{"nul", 0x00, ReplacementGlyph}, CodeCase{"tab", U'\t', ReplacementGlyph},
                    CodeCase{"code_31", 0x1F, ReplacementGlyph},
                    CodeCase{"windows_1252_gap", 0x81, ReplacementGlyph},
                    CodeCase{"cjk", 0x4E2D, ReplacementGlyph},
                    CodeCase{"replacement_character", 0xFFFD, ReplacementGlyph},
                    CodeCase{"last_code_point", 0x10FFFF, ReplacementGlyph}),
    [](const auto& info) { return std::string(info.param.name); });

// A replacement that matched a glyph of the system font would make an unknown character read as a
// real one.
TEST(ReplacementGlyph, IsNoCharactersGlyph) {
    for (int ascii = GlyphFirstCode; ascii <= GlyphLastCode; ++ascii) {
        EXPECT_NE(ReplacementGlyph, SystemGlyph(static_cast<char>(ascii))) << ascii;
    }
    // If the largest column stays within 0x7F, all do, so the eighth row is blank here too.
    EXPECT_LE(*std::max_element(ReplacementGlyph.begin(), ReplacementGlyph.end()), 0x7F);
}

}  // namespace
