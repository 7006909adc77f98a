/*
 * Produces one tick of the display: the rotation picks the screen, that screen or the server's own
 * is drawn, and the owners' lines and any expired screen are handed on. The step points into the
 * clients, so they must not change before the drawing is done.
 */
#include "server/render/RenderTick.h"

#include "server/render/ScreenDrawing.h"

namespace server {

TickFrame RenderTick(const std::vector<Client>& clients, Rotation& rotation) {
    Rotation::Step step = rotation.Advance(clients);
    TickFrame result;
    Canvas canvas(result.frame);
    bool heartbeat = true;
    if (step.screen != nullptr) {
        DrawScreen(canvas, *step.screen, step.ticksShown);
        heartbeat = HeartbeatShown(*step.screen);
    } else {
        int screens = 0;
        for (const Client& client : clients) screens += static_cast<int>(client.screens.size());
        DrawServerScreen(canvas, static_cast<int>(clients.size()), screens, step.ticksShown);
    }
    // Drawn last because it clears its cell. It beats by the rotation's total ticks, so a change
    // of screen does not restart it.
    if (heartbeat) DrawHeartbeat(canvas, rotation.Ticks());
    result.lines = std::move(step.lines);
    result.expired = std::move(step.expired);
    return result;
}

}  // namespace server
