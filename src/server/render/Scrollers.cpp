/*
 * Draws the two kinds of text that move when they are too long for their room: the scroller in its
 * box and the title between its blocks. Both work out from the tick count which character or line
 * comes first and draw from there, keeping no state. Text is cut to Reach characters first, which
 * keeps the lengths and sums within an int.
 */
#include "server/render/WidgetParts.h"

#include <algorithm>
#include <string_view>

#include "server/render/CellDrawing.h"
#include "server/render/CellGlyphs.h"
#include "server/render/IconPictures.h"
#include "server/render/Motion.h"

namespace server {

namespace {

// The marquee's text run round and round: the characters from `offset` on, the gap after the text
// drawn blank, the text again after the gap.
void DrawRunRound(Canvas& canvas, int column, int row, std::u32string_view text, int gap, long long offset,
                  int cells) {
    // A text of 20 with a gap of 5 repeats every 25 characters; positions 20 to 24 are the gap.
    const long long cycle = static_cast<long long>(text.size()) + gap;
    for (int k = 0; k < cells; ++k) {
        const long long at = (offset + k) % cycle;
        // A gap cell is skipped and keeps what the frame already holds there.
        if (at < static_cast<long long>(text.size())) {
            DrawGlyph(canvas, CellX(column + k), CellY(row), GlyphOf(text[static_cast<std::size_t>(at)]));
        }
    }
}

}  // namespace

void DrawScroller(Canvas& canvas, const Area& area, const Widget& widget, long long ticks) {
    const int left = Reached(widget.left);
    const int top = Reached(widget.top);
    const int right = Reached(widget.right);
    // A bottom above the top is raised to it, so the box has at least one line.
    const int bottom = std::max(Reached(widget.bottom), top);
    // Past this point the width is at least 1, which the divisions below rely on.
    if (left < 1 || top < 1 || right < left) return;
    const int width = right - left + 1;
    const int column = area.column + left - 1;
    const int row = area.row + top - 1;
    const std::u32string_view text = std::u32string_view(widget.text).substr(0, Reach);
    const int length = static_cast<int>(text.size());
    const long long moves = MovesAfter(ticks, Reached(widget.speed));

    if (widget.direction == 'v') {
        // Rounded up: 25 characters in a width of 10 make 3 lines.
        const int lines = (length + width - 1) / width;
        const int room = bottom - top + 1;
        const int first = lines <= room ? 0 : ThereAndBack(moves, lines - room + 1);
        // Stopping at the last line also keeps the start given to substr inside the text, as one
        // past its end would throw.
        for (int line = 0; line < room && first + line < lines; ++line) {
            DrawText(canvas, column, row + line, text.substr(static_cast<std::size_t>(first + line) * width), width);
        }
    } else if (length <= width) {
        // Sideways text that fits stands still, whichever direction is set.
        DrawText(canvas, column, row, text, width);
    } else if (widget.direction == 'm') {
        // A box one cell wide would halve to no gap, and the end of the text would run into its
        // start.
        const int gap = std::max(1, width / 2);
        DrawRunRound(canvas, column, row, text, gap, moves % (length + gap), width);
    } else {
        // 14 characters in 10 cells give offsets 0 to 4, the last bringing the final character to
        // the right edge.
        const int offset = ThereAndBack(moves, length - width + 1);
        DrawText(canvas, column, row, text.substr(static_cast<std::size_t>(offset)), width);
    }
}

void DrawTitle(Canvas& canvas, const Area& area, std::u32string_view title, long long ticks) {
    const std::u32string_view text = title.substr(0, Reach);
    const int left = area.visible.left;
    const int row = area.visible.top;
    const int width = area.visible.right - left;
    const int room = width - 6;  // two blocks and a blank before the text, a blank and two blocks after
    // Too narrow for blocks and even one character, so the text stands alone and does not scroll.
    if (room < 1) {
        DrawText(canvas, left, row, text, width);
        return;
    }
    const int length = static_cast<int>(text.size());
    const int shown = std::min(length, room);
    // Negative or 0 when the text fits, for which TitleOffset gives 0.
    const int offset = TitleOffset(ticks, length - room);
    const IconPicture& block = PictureOf(Icon::BlockFilled);
    for (int cell = 0; cell < width; ++cell) {
        // For a width of 14 and a text of 5, blocks fill cells 0 and 1 and 9 to 13, the text cells
        // 3 to 7, with 2 and 8 left blank.
        if (cell < 2 || cell >= 4 + shown) DrawIcon(canvas, CellX(left + cell), CellY(row), block);
    }
    DrawText(canvas, left + 3, row, text.substr(static_cast<std::size_t>(offset)), shown);
}

}  // namespace server
