#pragma once
// Which screen the display shows, tick by tick, and what the owners of screens are told when theirs
// comes and goes. The highest priority class present is shown (input, alert, foreground, info,
// background; hidden never); the foreground, info and background screens of that class take turns, in
// the order of their clients and then of their adding, each for its duration; an input or alert screen
// stays until it goes or a higher class comes, as LCDd keeps them. A screen's timeout counts down only
// while it is shown, and at 0 it has had its last tick. With no screen to show, the display shows the
// server's own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/model/Screens.h"

namespace server {

struct ScreenRef {
    std::uint64_t client = 0;
    std::string screen;
    bool operator==(const ScreenRef&) const = default;
};

// A line for a client, without its line feed: "listen ID" or "ignore ID".
struct ClientLine {
    std::uint64_t client = 0;
    std::string line;
    bool operator==(const ClientLine&) const = default;
};

class Rotation {
public:
    // What one tick shows: a client's screen, or the server's own (both null); the pointers are into the
    // clients given, good while they stay as they are.
    struct Step {
        const Client* client = nullptr;
        const Screen* screen = nullptr;
        long long ticksShown = 0;  // ticks this screen has been shown before this one
        std::vector<ClientLine> lines;
        std::optional<ScreenRef> expired;  // its timeout ran out with this tick: to be deleted
    };

    // Advances one render tick over the clients as they are now.
    Step Advance(const std::vector<Client>& clients);

    // Render ticks advanced so far.
    long long Ticks() const { return ticks_; }
    // The client screen shown at the last tick; none while the server's own is shown.
    const std::optional<ScreenRef>& Shown() const { return shown_; }

private:
    struct Candidate {
        const Client* client;
        const Screen* screen;
    };
    struct Countdown {
        ScreenRef screen;
        int setTo;  // the timeout the client set, to notice when it sets another
        int left;
    };

    void Collect(const std::vector<Client>& clients);
    std::size_t Choose() const;
    void SwitchTo(const std::vector<Client>& clients, const Candidate* next, Step& step);
    bool CountDown(const Candidate& shown);

    long long ticks_ = 0;
    std::optional<ScreenRef> shown_;
    long long shownSince_ = 0;
    std::vector<Countdown> countdowns_;
    std::vector<Candidate> candidates_;  // kept to spare an allocation a tick
};

}  // namespace server
