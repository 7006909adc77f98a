#pragma once
// What the protocol keeps of a client beside the model's Client (../model/Screens.h): its menu and the
// lines waiting to be sent to it unasked. Its key reservations are kept over all clients
// (KeyReservations.h), as one client's stand in another's way.

#include <deque>
#include <string>

#include "server/protocol/MenuTree.h"

namespace server {

struct ClientState {
    bool hasMenu = false;  // LCDd makes a client's menu when the client names itself
    MenuTree menu;
    std::deque<std::string> events;  // listen, ignore: oldest first
};

}  // namespace server
