#pragma once
// The glyph a character draws in its cell of 6 x 8 pixels: 5 columns of 7 rows, then an empty column
// and an empty row, as the window's text places the system font. The system font (text/GlyphTable.h)
// draws U+0020 to U+007F; the server's own table (LatinGlyphs.h) the Latin-1 letters and signs, the
// euro sign, the ellipsis and the bullet; the typographic quotes, dashes and angle quotes draw as their
// ASCII look-alikes. U+0080 to U+009F are read as Windows-1252, whose printable characters sit there: a
// client that sends that set arrives through the ISO-8859-1 reading of its line. Anything else, control
// codes too, draws the replacement glyph: a dark box holding a light question mark.

#include "server/render/LatinGlyphs.h"

namespace server {

extern const Glyph ReplacementGlyph;

Glyph GlyphOf(char32_t code);

}  // namespace server
