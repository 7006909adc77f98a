#pragma once
// screen_add, screen_del and screen_set: a client's screens and how each is shown.

#include "server/protocol/Command.h"

namespace server {

void ScreenAdd(Command& command);
void ScreenDel(Command& command);
// One answer per option, in their order: "success", or a complaint (an unknown backlight mode gets
// both, as in LCDd). A value LCDd cannot use (a width of 0, an unknown cursor) is passed over silently.
void ScreenSet(Command& command);

}  // namespace server
