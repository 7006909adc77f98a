#pragma once
// menu_add_item, menu_del_item, menu_set_item, menu_goto, menu_set_main: a client's menu, answered as
// LCDd answers them. The display has no keys, so no menu is ever opened: menu_goto answers "success"
// without the "menuevent" lines LCDd sends as it opens one.

#include "server/protocol/Command.h"

namespace server {

void MenuAddItem(Command& command);
void MenuDelItem(Command& command);
void MenuSetItem(Command& command);
void MenuGoto(Command& command);
void MenuSetMain(Command& command);

}  // namespace server
