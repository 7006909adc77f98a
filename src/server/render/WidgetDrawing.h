#pragma once
// The widgets of a screen drawn into the frame. A list of widgets lies in an area: the screen's, or a
// frame widget's, whose own widgets lie in the frame's area, scrolled up as the frame scrolls, and are
// cut at its edges. Positions are the protocol's, 1-based cells of the area; a widget set to column or
// line 0 (as a client hides one) is not drawn, nor one that was never set.

#include <string>
#include <string_view>
#include <vector>

#include "server/model/Screens.h"
#include "server/render/FrameCanvas.h"

namespace server {

// Display cells from (left, top) up to, not including, (right, bottom).
struct CellRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Area {
    int column = 0;  // the display cell of the area's cell (1, 1); above the display when it scrolls
    int row = 0;
    CellRect visible;  // the display cells it may draw in
};

// Draws, in their order, the widgets of `widgets` that lie in the frame `frame` ("" for the screen
// itself), `ticks` render ticks after their screen came up.
void DrawWidgets(Canvas& canvas, const std::vector<Widget>& widgets, std::string_view frame, const Area& area,
                 long long ticks);

// The title bar on the area's top line: two blocks, a blank, the text, a blank, blocks to the end; a
// text too long for its room scrolls there and back.
void DrawTitle(Canvas& canvas, const Area& area, std::u32string_view text, long long ticks);

}  // namespace server
