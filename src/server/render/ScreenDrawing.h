#pragma once
// A whole screen drawn into a cleared frame: a client's, with its widgets and its cursor, or the
// server's own for when no client has one to show; and the heartbeat over either, in the display's top
// right cell.

#include "server/model/Screens.h"
#include "server/render/FrameCanvas.h"

namespace server {

// A screen taller than the display scrolls up through its lines, a line every duration / height ticks,
// and starts again from its top. A cursor blinks, half a second shown and half a second not: a block
// (on, block) turns its cell over, an underline (under) darkens its bottom row.
void DrawScreen(Canvas& canvas, const Screen& screen, long long ticksShown);

// The server's title and its counts of clients and screens.
void DrawServerScreen(Canvas& canvas, int clients, int screens, long long ticksShown);

// On unless the screen turns it off; a client has no setting of its own for it in the protocol.
bool HeartbeatShown(const Screen& screen);

// The heart, filled for the first half of every second of the server's ticks and open for the second,
// over whatever lies in that cell.
void DrawHeartbeat(Canvas& canvas, long long serverTicks);

}  // namespace server
