#include "server/render/WidgetParts.h"

#include <algorithm>

#include "server/render/CellDrawing.h"

namespace server {

void DrawHBar(Canvas& canvas, const Area& area, const Widget& widget) {
    const int length = Reached(widget.length);
    if (widget.x < 1 || widget.y < 1 || length <= 0) return;
    const int x = CellX(area.column + Reached(widget.x) - 1);
    const int y = CellY(area.row + Reached(widget.y) - 1);
    // The cells it reaches into are its own, as a character display draws a bar with cells of blocks.
    const int cells = (length + CellWidth - 1) / CellWidth;
    canvas.Fill({x, y, x + cells * CellWidth, y + CellHeight}, false);
    canvas.Fill({x, y + 1, x + length, y + CellHeight - 1}, true);
}

void DrawVBar(Canvas& canvas, const Area& area, const Widget& widget) {
    const int length = Reached(widget.length);
    if (widget.x < 1 || widget.y < 1 || length <= 0) return;
    const int x = CellX(area.column + Reached(widget.x) - 1);
    const int bottom = CellY(area.row + Reached(widget.y));
    const int cells = (length + CellHeight - 1) / CellHeight;
    canvas.Fill({x, bottom - cells * CellHeight, x + CellWidth, bottom}, false);
    canvas.Fill({x, bottom - length, x + CellWidth - 1, bottom}, true);
}

namespace {

// A framed bar of `cells` cells from pixel x on the line from pixel y, its inside filled to promille.
void DrawFramedBar(Canvas& canvas, int x, int y, int cells, int promille) {
    const int right = x + cells * CellWidth - 1;  // the last cell's right column stays light
    const int top = y + 1;
    const int bottom = y + CellHeight - 1;
    canvas.Fill({x, top, right, top + 1}, true);
    canvas.Fill({x, bottom - 1, right, bottom}, true);
    canvas.Fill({x, top, x + 1, bottom}, true);
    canvas.Fill({right - 1, top, right, bottom}, true);
    const int inside = right - x - 2;
    const int filled = (std::clamp(promille, 0, 1000) * inside + 500) / 1000;
    canvas.Fill({x + 1, top + 1, x + 1 + filled, bottom - 1}, true);
}

}  // namespace

void DrawPBar(Canvas& canvas, const Area& area, const Widget& widget) {
    const int width = Reached(widget.length);
    if (widget.x < 1 || widget.y < 1 || width <= 0) return;
    int column = area.column + Reached(widget.x) - 1;
    const int row = area.row + Reached(widget.y) - 1;
    int begin = Reached(widget.text.size());
    int end = Reached(widget.endText.size());
    if (begin + end + 2 > width) begin = end = 0;
    const int cells = width - begin - end;
    DrawText(canvas, column, row, widget.text, begin);
    column += begin;
    DrawFramedBar(canvas, CellX(column), CellY(row), cells, widget.promille);
    DrawText(canvas, column + cells, row, widget.endText, end);
}

}  // namespace server
