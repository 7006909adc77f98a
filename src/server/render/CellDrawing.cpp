#include "server/render/CellDrawing.h"

#include <algorithm>

#include "server/render/CellGlyphs.h"

namespace server {

// A character or an icon takes its whole cell, as on a character display: what an earlier widget drew
// there goes (clients overlap their widgets on a narrow display, and the later one is to be read).
void DrawGlyph(Canvas& canvas, int x, int y, const Glyph& glyph) {
    canvas.Fill({x, y, x + CellWidth, y + CellHeight}, false);
    for (std::size_t column = 0; column < glyph.size(); ++column) {
        canvas.SetColumn(x + static_cast<int>(column), y, glyph[column]);
    }
}

void DrawIcon(Canvas& canvas, int x, int y, const IconPicture& icon) {
    canvas.Fill({x, y, x + CellWidth, y + CellHeight}, false);
    for (std::size_t column = 0; column < icon.size(); ++column) {
        canvas.SetColumn(x + static_cast<int>(column), y, icon[column]);
    }
}

void DrawText(Canvas& canvas, int column, int row, std::u32string_view text, int cells) {
    const PixelRect& clip = canvas.Clip();
    const int y = CellY(row);
    if (y + CellHeight <= clip.top || y >= clip.bottom) return;
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(std::max(cells, 0)));
    for (std::size_t k = 0; k < count; ++k) {
        const int x = CellX(column + static_cast<int>(k));
        if (x >= clip.right) break;
        if (x + CellWidth > clip.left) DrawGlyph(canvas, x, y, GlyphOf(text[k]));
    }
}

}  // namespace server
