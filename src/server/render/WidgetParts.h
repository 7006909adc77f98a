#pragma once
// The drawing of the widget types that take more than a few lines, for WidgetDrawing.cpp; each draws
// one set widget of its type into its area, the canvas already clipped to the area.

#include <algorithm>

#include "server/model/Screens.h"
#include "server/render/FrameCanvas.h"
#include "server/render/WidgetDrawing.h"

namespace server {

// A client may set any number; positions, sizes and speeds are taken no further than this, which lies
// far off the display and keeps every sum of them well inside an int.
inline constexpr int Reach = 4096;
constexpr int Reached(int value) { return std::clamp(value, -Reach, Reach); }
constexpr int Reached(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, Reach)); }

// Bars (Bars.cpp). hbar: `length` pixels rightwards from its cell's left edge, six rows high with a
// light row above and below; vbar: `length` pixels upwards from its cell's bottom edge, five columns
// wide with the cell's right column light; pbar: a framed bar `length` cells wide, filled from the left
// to promille / 1000 of its inside, after its begin label and before its end label (both left out
// when they leave less than two cells of bar).
void DrawHBar(Canvas& canvas, const Area& area, const Widget& widget);
void DrawVBar(Canvas& canvas, const Area& area, const Widget& widget);
void DrawPBar(Canvas& canvas, const Area& area, const Widget& widget);

// The scroller (Scrollers.cpp, beside the title): its text in the cells from (left, top) to (right,
// bottom); when it does not fit, h moves it sideways there and back, v moves its lines (the text cut
// into lines of the box's width) up and down there and back, m runs it round to the left with a gap of
// half the box.
void DrawScroller(Canvas& canvas, const Area& area, const Widget& widget, long long ticks);

}  // namespace server
