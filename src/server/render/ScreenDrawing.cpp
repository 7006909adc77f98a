/*
 * Puts a whole display together from the screen's settings and tick counts, keeping no state of
 * its own. For a client's screen the scroll is worked out first and then shifts both the widgets
 * and the cursor, so the two move as one. What is drawn outside the widget list sets the clip to
 * the full display first and so does not depend on the clip left by earlier drawing.
 */
#include "server/render/ScreenDrawing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "server/render/CellDrawing.h"
#include "server/render/IconPictures.h"
#include "server/render/Motion.h"
#include "server/render/WidgetDrawing.h"
#include "server/render/WidgetParts.h"

namespace server {

namespace {

constexpr CellRect WholeDisplay{0, 0, DisplayColumns, DisplayLines};

// At 8 ticks a second, ticks 0 to 3 are shown and 4 to 7 are not.
bool BlinkShown(long long ticks) { return ticks % TicksPerSecond < TicksPerSecond / 2; }

int ScrolledLines(const Screen& screen, long long ticksShown) {
    const int height = Reached(screen.height);
    if (height <= DisplayLines) return 0;
    const int duration = screen.durationTicks > 0 ? screen.durationTicks : DefaultDurationTicks;
    // A duration shorter than the height would divide to 0, which MovesAfter reads as standing
    // still. A height of 10 and a duration of 32 give a line every 3 ticks.
    const int ticksPerLine = std::max(duration / height, 1);
    // A screen 4 lines too tall has 5 positions, 0 to 4; the last shows its bottom line, and then
    // it jumps back to the top.
    return static_cast<int>(MovesAfter(ticksShown, ticksPerLine) % (height - DisplayLines + 1));
}

void DrawCursor(Canvas& canvas, const Screen& screen, int scrolled, long long ticksShown) {
    if (screen.cursor == Cursor::Off || !BlinkShown(ticksShown)) return;
    if (screen.cursorX < 1 || screen.cursorY < 1 || screen.cursorX > DisplayColumns) return;
    // The cursor's line is counted in the screen, not on the display, so the cursor scrolls with
    // its text and is left out while its line is out of view.
    const int row = screen.cursorY - 1 - scrolled;
    if (row < 0 || row >= DisplayLines) return;
    const int x = CellX(screen.cursorX - 1);
    const int y = CellY(row);
    if (screen.cursor == Cursor::Under) {
        // Stops one column short of the cell's right edge, which keeps underlines in neighbouring
        // cells apart.
        canvas.Fill({x, y + CellHeight - 1, x + CellWidth - 1, y + CellHeight}, true);
        return;
    }
    // Inverting instead of filling keeps the character under the block readable.
    for (int dy = 0; dy < CellHeight; ++dy) {
        for (int dx = 0; dx < CellWidth; ++dx) canvas.Invert(x + dx, y + dy);
    }
}

// "label" and `count` in `buffer`, without an allocation a tick.
std::u32string_view Counted(std::u32string_view label, int count, std::array<char32_t, 32>& buffer) {
    // Twelve places stay free for the number, enough for the 11 characters of -2147483648; the
    // label is cut at 20.
    std::size_t length = std::min(label.size(), buffer.size() - 12);
    std::copy_n(label.begin(), length, buffer.begin());
    char digits[12];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), count);
    for (const char* digit = digits; error == std::errc() && digit != end; ++digit) buffer[length++] = *digit;
    // The view points into the caller's buffer and holds only until that is written again.
    return {buffer.data(), length};
}

}  // namespace

void DrawScreen(Canvas& canvas, const Screen& screen, long long ticksShown) {
    const int scrolled = ScrolledLines(screen, ticksShown);
    // The negative row lifts the content while the visible cells stay put, so lines scrolled off
    // the top are cut.
    DrawWidgets(canvas, screen.widgets, "", Area{0, -scrolled, WholeDisplay}, ticksShown);
    canvas.SetClip({0, 0, LcdColumns, LcdRows});
    DrawCursor(canvas, screen, scrolled, ticksShown);
}

void DrawServerScreen(Canvas& canvas, int clients, int screens, long long ticksShown) {
    const Area area{0, 0, WholeDisplay};
    canvas.SetClip({0, 0, LcdColumns, LcdRows});
    DrawTitle(canvas, area, U"lcdtool", ticksShown);
    std::array<char32_t, 32> buffer;
    DrawText(canvas, 0, 1, Counted(U"Clients: ", clients, buffer), DisplayColumns);
    DrawText(canvas, 0, 2, Counted(U"Screens: ", screens, buffer), DisplayColumns);
}

bool HeartbeatShown(const Screen& screen) { return screen.heartbeat != Heartbeat::Off; }

void DrawHeartbeat(Canvas& canvas, long long serverTicks) {
    const int x = CellX(DisplayColumns - 1);
    canvas.SetClip({0, 0, LcdColumns, LcdRows});
    // The whole cell is cleared so that nothing of the screen below shows around the heart.
    canvas.Fill({x, 0, x + CellWidth, CellHeight}, false);
    DrawIcon(canvas, x, 0, PictureOf(BlinkShown(serverTicks) ? Icon::HeartFilled : Icon::HeartOpen));
}

}  // namespace server
