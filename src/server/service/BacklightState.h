#pragma once
// Whether the backlight is on at a tick: the shown screen's setting where it has one, else its client's,
// else on. "toggle" turns it from that default, off; "blink" puts it out for one tick a second, "flash"
// switches it every half second.

#include "server/model/Screens.h"

namespace server {

bool BacklightOn(Backlight screen, Backlight client, long long tick);

}  // namespace server
