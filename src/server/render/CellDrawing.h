#pragma once
// Characters and icons put into cells of 6 x 8 pixels, a cell's top-left pixel given in display pixels;
// what falls outside the canvas's clip is left out.

#include <string_view>

#include "server/model/Screens.h"
#include "server/render/FrameCanvas.h"
#include "server/render/IconPictures.h"
#include "server/render/LatinGlyphs.h"

namespace server {

void DrawGlyph(Canvas& canvas, int x, int y, const Glyph& glyph);
void DrawIcon(Canvas& canvas, int x, int y, const IconPicture& icon);

// `text` from display cell (column, row) rightwards, a character a cell, at most `cells` of them.
void DrawText(Canvas& canvas, int column, int row, std::u32string_view text, int cells);

// A cell's top-left pixel.
constexpr int CellX(int column) { return column * CellWidth; }
constexpr int CellY(int row) { return row * CellHeight; }

}  // namespace server
