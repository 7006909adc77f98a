#pragma once
// widget_add, widget_del and widget_set: the widgets of a client's screens.

#include "server/protocol/Command.h"

namespace server {

// A widget id that the screen already has is answered "success" and adds nothing, as LCDd answers it;
// the widget there stays the one that widget_set and widget_del find, as in LCDd.
void WidgetAdd(Command& command);
void WidgetDel(Command& command);
void WidgetSet(Command& command);

}  // namespace server
