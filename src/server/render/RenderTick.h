#pragma once
// The server's display, a render tick at a time (8 a second): which screen shows (Rotation.h), that
// screen drawn into the 504 bytes of the frame, and the lines its owners are to be told.

#include <optional>
#include <vector>

#include "server/model/Screens.h"
#include "server/render/FrameCanvas.h"
#include "server/render/Rotation.h"

namespace server {

struct TickFrame {
    FrameBytes frame{};  // the controller's order: bank by bank, 84 columns each, bit 0 the top row
    std::vector<ClientLine> lines;  // to send in this order: "ignore ID" and "listen ID", no line feed
    std::optional<ScreenRef> expired;  // its timeout ran out with this tick: delete it from the model
};

// Advances `rotation` one tick over the clients as they are now and draws what it shows. Allocates
// nothing while no screen comes or goes.
TickFrame RenderTick(const std::vector<Client>& clients, Rotation& rotation);

}  // namespace server
