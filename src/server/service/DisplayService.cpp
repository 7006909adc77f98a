/*
 * Hands connections and received lines to the protocol and its answers to the outbox, and on each
 * tick renders a frame, delivers lines and events, sends the frame and settles the backlight. The
 * client list in the protocol and the choice held by the rotation carry over between ticks, so the
 * order of steps within a tick matters.
 */
#include "server/service/DisplayService.h"

#include <algorithm>

#include "display/PortLines.h"
#include "server/render/RenderTick.h"

namespace server {

DisplayService::DisplayService(std::uint8_t backlightLine) : backlightLine_(backlightLine) {}

void DisplayService::Connected(std::uint64_t client, Outbox& out) {
    if (!protocol_.Connect(client)) out.Close(client);
}

void DisplayService::Received(std::uint64_t client, const ReceivedLine& line, Outbox& out) {
    const Answer answer = line.tooLong ? protocol_.RefuseLongLine(client) : protocol_.Handle(client, line.text);
    // Replies are handed over before the close, so that a last answer precedes it.
    for (const std::string& reply : answer.lines) out.Send(client, reply);
    if (answer.close) out.Close(client);
}

void DisplayService::Disconnected(std::uint64_t client) { protocol_.Disconnect(client); }

void DisplayService::SendEvents(std::uint64_t client, Outbox& out) {
    for (const std::string& line : protocol_.TakeEvents(client)) out.Send(client, line);
}

// Writes only on a change: with backlightLine_ 0x20 and PortImage 0xF8, off writes 0xD8, and a
// second off returns early.
void DisplayService::SwitchBacklight(bool on) {
    // The line as the port holds it: the start-up's reset pulse leaves it high.
    if (backlightLine_ == 0 || on == ((PortImage & backlightLine_) != 0)) return;
    // SCE stays high: the controller ignores the other lines meanwhile.
    PortImage = static_cast<std::uint8_t>(on ? PortImage | backlightLine_ : PortImage & ~backlightLine_);
    PortOut(PortImage);
}

void DisplayService::Tick(Outbox& out) {
    const TickFrame tick = RenderTick(protocol_.Clients(), rotation_);
    for (const ClientLine& line : tick.lines) out.Send(line.client, line.line);
    for (const Client& client : protocol_.Clients()) SendEvents(client.id, out);
    // Comes after the loop over the clients, which must not change while it is walked.
    if (tick.expired) protocol_.RemoveScreen(tick.expired->client, tick.expired->screen);

    LcdFrame frame;
    std::copy(tick.frame.begin(), tick.frame.end(), frame.begin());
    sender_.Send(frame);

    const std::optional<ScreenRef>& shown = rotation_.Shown();
    // Looked up only after the removal above, so no pointer outlives it. A screen no longer found
    // counts as Open, which leaves the choice to its client.
    const Client* owner = shown ? protocol_.FindClient(shown->client) : nullptr;
    const Screen* screen = nullptr;
    if (owner != nullptr) {
        const auto found = std::ranges::find(owner->screens, shown->screen, &Screen::id);
        if (found != owner->screens.end()) screen = &*found;
    }
    SwitchBacklight(BacklightOn(screen != nullptr ? screen->backlight : Backlight::Open,
                                owner != nullptr ? owner->backlight : Backlight::Open, rotation_.Ticks()));
}

}  // namespace server
