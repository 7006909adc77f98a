#pragma once
// The server's own glyphs beside the system's ASCII font (text/GlyphTable.h, which stays as it is): the
// Latin-1 letters and signs, U+00A0 to U+00FF, that German, French, Spanish, Portuguese, the Nordic
// languages and others need, and the euro sign, the ellipsis and the bullet. They are drawn in the
// system font's 5 x 7 style: 5 columns, bit 0 the top row, the eighth row empty. A small letter keeps
// the font's x-height (rows 2 to 6) with its accent above; a capital is shortened under its accent, and
// where it would then look like its small letter (O) it keeps six rows under a one-row accent.

#include <cstdint>
#include <span>

#include "server/render/DrawnPictures.h"

namespace server {

using Glyph = PictureColumns<5>;

// The glyph of `code`, or nullptr where this table has none.
const Glyph* LatinGlyph(char32_t code);

// Every code point this table draws, ascending.
std::span<const char32_t> LatinGlyphCodes();

}  // namespace server
