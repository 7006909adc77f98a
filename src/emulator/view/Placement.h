#pragma once
// Where a tool window goes beside a main window: a pure function of the rectangles, so that every
// screen size and scale can be tried without a window system.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace emulator {

// The top-left corner for a window whose frame (with the window manager's decoration) has `size`,
// beside the main window's frame `main`, within the screen's free area `room`. Tries right of the main
// window, then below, left and above, each `gap` away and aligned with its top or left edge as far as
// the screen allows; where none has room, the corner of `room` farthest from `controls` (the point of
// the main window that must stay visible). The result always lies on the screen as far as the window
// fits on it at all.
QPoint PlaceBeside(const QRect& room, const QRect& main, const QSize& size, const QPoint& controls,
                   int gap);

}  // namespace emulator
