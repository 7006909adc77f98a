#pragma once
// The display server's service: each client's lines answered by the protocol, and at each tick the
// screen the rotation chooses drawn and sent to the display with the changed-frame sender, its owners
// told, a screen whose time ran out taken away, and the backlight switched when a line for it is set.

#include <cstdint>

#include "display/ChangedFrames.h"
#include "server/net/ServeLoop.h"
#include "server/protocol/Protocol.h"
#include "server/render/Rotation.h"
#include "server/service/BacklightState.h"

namespace server {

class DisplayService final : public Service {
public:
    // `backlightLine`: the port line's bit that switches the backlight, 0 for none (then no port byte
    // is ever written for it). The display must have been started up, its RAM cleared.
    explicit DisplayService(std::uint8_t backlightLine);

    void Connected(std::uint64_t client, Outbox& out) override;
    void Received(std::uint64_t client, const ReceivedLine& line, Outbox& out) override;
    void Disconnected(std::uint64_t client) override;
    void Tick(Outbox& out) override;

private:
    void SendEvents(std::uint64_t client, Outbox& out);
    void SwitchBacklight(bool on);

    Protocol protocol_;
    Rotation rotation_;
    ChangedFrameSender sender_;
    std::uint8_t backlightLine_;
};

}  // namespace server
