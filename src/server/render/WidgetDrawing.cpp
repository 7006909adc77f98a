/*
 * Draws a screen's widgets from one flat list in which each widget names the frame it lies in.
 * DrawList picks those of one frame; on meeting a frame widget it calls DrawFrame, which works out
 * a smaller area and goes through the same list again under that frame's id. The area carries both
 * the origin for positions and the cells that may be drawn in, so scrolling moves the first and
 * leaves the second alone.
 */
#include "server/render/WidgetDrawing.h"

#include <algorithm>

#include "server/render/BigNumbers.h"
#include "server/render/CellDrawing.h"
#include "server/render/IconPictures.h"
#include "server/render/Motion.h"
#include "server/render/WidgetParts.h"

namespace server {

namespace {

// Frames inside frames, as deep as a screen may sensibly nest them; deeper ones (a frame put into
// itself among them) are not drawn.
constexpr int DeepestFrame = 8;

// Right and bottom stay exclusive: they become the first pixel past the last cell.
PixelRect PixelsOf(const CellRect& cells) {
    return {CellX(cells.left), CellY(cells.top), CellX(cells.right), CellY(cells.bottom)};
}

void DrawString(Canvas& canvas, const Area& area, const Widget& widget) {
    if (widget.x < 1 || widget.y < 1) return;
    // Position 1 is the area's first cell, hence the - 1. Reach as the width leaves it to the clip
    // to cut the string at the area's edge.
    DrawText(canvas, area.column + Reached(widget.x) - 1, area.row + Reached(widget.y) - 1, widget.text, Reach);
}

void DrawIconWidget(Canvas& canvas, const Area& area, const Widget& widget) {
    if (widget.x < 1 || widget.y < 1) return;
    DrawIcon(canvas, CellX(area.column + Reached(widget.x) - 1), CellY(area.row + Reached(widget.y) - 1),
             PictureOf(widget.icon));
}

// A big number stands on the area's first four lines.
void DrawNum(Canvas& canvas, const Area& area, const Widget& widget) {
    // Only the column is tested, since the widget's line plays no part in where a big number
    // stands.
    if (widget.x < 1) return;
    const int x = CellX(area.column + Reached(widget.x) - 1);
    const int y = CellY(area.row);
    const auto columns = BigNumberColumns(widget.digit);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        for (int bank = 0; bank < BigNumberLines; ++bank) {
            // Each entry holds a whole pixel column with the top row in its lowest bit; shifting
            // by 0, 8, 16 and so on brings down the eight rows of each line in turn.
            canvas.SetColumn(x + static_cast<int>(k), y + bank * CellHeight,
                             static_cast<std::uint8_t>(columns[k] >> (bank * CellHeight)));
        }
    }
}

// Declared ahead because DrawFrame and DrawList call each other.
void DrawList(Canvas& canvas, const std::vector<Widget>& widgets, std::string_view frame, const Area& area,
              long long ticks, int depth);

// A frame shows the cells of its content from (left, top) to (right, bottom) of its area; a content
// taller than that scrolls up a line a move and starts again from its top after its last line.
void DrawFrame(Canvas& canvas, const std::vector<Widget>& widgets, const Area& area, const Widget& frame,
               long long ticks, int depth) {
    const int left = Reached(frame.left);
    const int top = Reached(frame.top);
    const int right = Reached(frame.right);
    const int bottom = Reached(frame.bottom);
    // `depth` counts the frames already entered, so 0 to 7 pass and eight frames can lie inside
    // one another. This is also what ends the recursion for a frame that contains itself.
    if (left < 1 || top < 1 || right < left || bottom < top || depth >= DeepestFrame) return;
    Area inside;
    inside.column = area.column + left - 1;
    inside.row = area.row + top - 1;
    // Cut to the parent's visible cells, so a nested frame cannot draw outside the one around it.
    // From column 3 to 8 of an area at 0, the cells are 2 to 7 and the exclusive right edge is 8.
    inside.visible = {std::max(inside.column, area.visible.left), std::max(inside.row, area.visible.top),
                      std::min(area.column + right, area.visible.right),
                      std::min(area.row + bottom, area.visible.bottom)};
    // A frame wholly outside its parent's view has nothing to show, nor have the frames inside it.
    if (inside.visible.left >= inside.visible.right || inside.visible.top >= inside.visible.bottom) return;
    const int lines = bottom - top + 1;
    const int content = Reached(frame.frameHeight);
    if (frame.direction == 'v' && content > lines) {
        // Moved only after the visible cells are fixed, so the content slides behind a window that
        // stands still. A content of 10 lines in a frame of 4 takes offsets 0 to 6 and then starts
        // again at 0.
        inside.row -= static_cast<int>(MovesAfter(ticks, Reached(frame.speed)) % (content - lines + 1));
    }
    DrawList(canvas, widgets, frame.id, inside, ticks, depth + 1);
}

void DrawList(Canvas& canvas, const std::vector<Widget>& widgets, std::string_view frame, const Area& area,
              long long ticks, int depth) {
    for (const Widget& widget : widgets) {
        // Widgets of other frames are passed over here; they are drawn when their own frame's turn
        // comes.
        if (!widget.set || widget.frame != frame) continue;
        // Set again for each widget, because a frame drawn just before may have left its own
        // narrower clip.
        canvas.SetClip(PixelsOf(area.visible));
        switch (widget.type) {
            case WidgetType::String: DrawString(canvas, area, widget); break;
            case WidgetType::Title: DrawTitle(canvas, area, widget.text, ticks); break;
            case WidgetType::HBar: DrawHBar(canvas, area, widget); break;
            case WidgetType::VBar: DrawVBar(canvas, area, widget); break;
            case WidgetType::PBar: DrawPBar(canvas, area, widget); break;
            case WidgetType::Icon: DrawIconWidget(canvas, area, widget); break;
            case WidgetType::Scroller: DrawScroller(canvas, area, widget, ticks); break;
            case WidgetType::Frame: DrawFrame(canvas, widgets, area, widget, ticks, depth); break;
            case WidgetType::Num: DrawNum(canvas, area, widget); break;
        }
    }
    // Hands the clip back as this list's area, also when the list drew nothing or ended with a
    // frame.
    canvas.SetClip(PixelsOf(area.visible));
}

}  // namespace

void DrawWidgets(Canvas& canvas, const std::vector<Widget>& widgets, std::string_view frame, const Area& area,
                 long long ticks) {
    DrawList(canvas, widgets, frame, area, ticks, 0);
}

}  // namespace server
