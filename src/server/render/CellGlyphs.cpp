/*
 * Finds the glyph for a character by first rewriting its code, from Windows-1252 and then to an
 * ASCII look-alike, and only then searching the system font, the server's Latin table and, last,
 * the replacement.
 */
#include "server/render/CellGlyphs.h"

#include "text/GlyphTable.h"

namespace server {

namespace {

// Column 0 reads #.##### downwards, which becomes the byte 0x7D.
constexpr auto Replacement = Drawn<5, 1>({
    "#...#",
    ".###.",
    "####.",
    "###.#",
    "##.##",
    "#####",
    "##.##",
});

// The characters Windows-1252 puts at 0x80 to 0x9F; 0 where it has none.
constexpr char32_t Windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t LookAlike(char32_t code) {
    switch (code) {
        case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: return U'\'';
        case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return U'"';
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return U'-';
        case 0x2039: return U'<';
        case 0x203A: return U'>';
        case 0x02C6: return U'^';
        case 0x02DC: return U'~';
        default: return code;
    }
}

}  // namespace

const Glyph ReplacementGlyph = Replacement[0];

Glyph GlyphOf(char32_t code) {
    // Must come before LookAlike, which knows only the Unicode codes: 0x91 becomes 0x2018 and then
    // an apostrophe. A hole such as 0x81 becomes 0.
    if (code >= 0x80 && code <= 0x9F) code = Windows1252High[code - 0x80];
    code = LookAlike(code);
    if (code >= GlyphFirstCode && code <= GlyphLastCode) {
        const std::uint8_t* columns = GlyphTable[code - GlyphFirstCode];
        return {columns[0], columns[1], columns[2], columns[3], columns[4]};
    }
    if (const Glyph* own = LatinGlyph(code)) return *own;
    return ReplacementGlyph;
}

}  // namespace server
