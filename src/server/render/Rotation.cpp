/*
 * Each tick gathers the screens that may show, chooses one, tells the owners of a change and then
 * runs down the timeout of the one shown. The order matters: choosing needs the fresh candidates
 * together with the screen remembered from the tick before. What lasts between ticks is kept by
 * client id and screen id, because the candidates' pointers are only good for the clients passed
 * in.
 */
#include "server/render/Rotation.h"

#include <algorithm>

namespace server {

namespace {

constexpr std::size_t None = static_cast<std::size_t>(-1);

bool TakesTurns(Priority priority) {
    return priority == Priority::Foreground || priority == Priority::Info || priority == Priority::Background;
}

int DurationOf(const Screen& screen) {
    return screen.durationTicks > 0 ? screen.durationTicks : DefaultDurationTicks;
}

const Client* ClientOf(const std::vector<Client>& clients, std::uint64_t id) {
    for (const Client& client : clients) {
        if (client.id == id) return &client;
    }
    return nullptr;
}

bool Holds(const std::vector<Client>& clients, const ScreenRef& ref) {
    const Client* client = ClientOf(clients, ref.client);
    return client != nullptr && std::any_of(client->screens.begin(), client->screens.end(),
                                            [&](const Screen& screen) { return screen.id == ref.screen; });
}

}  // namespace

Rotation::Step Rotation::Advance(const std::vector<Client>& clients) {
    ++ticks_;
    Step step;
    Collect(clients);
    // A countdown goes with its screen, so one added under the same id at a later tick starts with
    // its full timeout.
    std::erase_if(countdowns_, [&](const Countdown& countdown) { return !Holds(clients, countdown.screen); });

    const std::size_t chosen = Choose();
    const Candidate* next = chosen == None ? nullptr : &candidates_[chosen];
    // No screen before and none now also counts as the same, which lets the server's own screen
    // run on without a restart.
    const bool same = next == nullptr ? !shown_.has_value()
                                      : shown_.has_value() && shown_->client == next->client->id &&
                                            shown_->screen == next->screen->id;
    if (!same) SwitchTo(clients, next, step);

    // 0 on the tick of a switch, as SwitchTo has just set shownSince_ to this tick.
    step.ticksShown = ticks_ - shownSince_;
    if (next == nullptr) return step;
    step.client = next->client;
    step.screen = next->screen;
    if (CountDown(*next)) {
        // This was its last tick: its owner hears now that it goes, and the next tick picks afresh.
        step.expired = shown_;
        step.lines.push_back({next->client->id, "ignore " + next->screen->id});
        // With shown_ empty, the next switch sends no second "ignore" for this screen.
        shown_.reset();
        // If nothing follows, the next tick sees no change and skips SwitchTo, so the server's
        // screen needs its start set here to begin at 0.
        shownSince_ = ticks_ + 1;
    }
    return step;
}

void Rotation::Collect(const std::vector<Client>& clients) {
    candidates_.clear();
    for (const Client& client : clients) {
        for (const Screen& screen : client.screens) {
            if (screen.priority != Priority::Hidden) candidates_.push_back({&client, &screen});
        }
    }
}

std::size_t Rotation::Choose() const {
    if (candidates_.empty()) return None;
    Priority top = Priority::Hidden;
    // A smaller enum value is a higher class, with Hidden the largest among those compared;
    // reordering Priority would change what is shown.
    for (const Candidate& candidate : candidates_) top = std::min(top, candidate.screen->priority);
    // Searches once round the candidates; `from` may be one past the end, so with three candidates
    // a start of 3 wraps to 0.
    auto firstOfTop = [&](std::size_t from) {
        for (std::size_t k = 0; k < candidates_.size(); ++k) {
            const std::size_t index = (from + k) % candidates_.size();
            if (candidates_[index].screen->priority == top) return index;
        }
        return None;
    };

    std::size_t current = None;
    if (shown_) {
        for (std::size_t index = 0; index < candidates_.size(); ++index) {
            if (candidates_[index].client->id == shown_->client && candidates_[index].screen->id == shown_->screen) {
                current = index;
                break;
            }
        }
    }
    // When the shown screen has gone or is not of the top class, the turn starts at the first of
    // that class; the place held before an interruption is not kept.
    if (current == None || candidates_[current].screen->priority != top) return firstOfTop(0);
    // With a duration of 32, a screen that came up at tick 10 gives way at tick 42. One alone in
    // its class is found again by the wrap and simply stays, its shown time running on.
    if (TakesTurns(top) && ticks_ - shownSince_ >= DurationOf(*candidates_[current].screen)) {
        return firstOfTop(current + 1);
    }
    return current;
}

void Rotation::SwitchTo(const std::vector<Client>& clients, const Candidate* next, Step& step) {
    // A client that has left gets no line, but one still there is told even if it removed the
    // screen itself. The "ignore" goes ahead of the "listen".
    if (shown_ && ClientOf(clients, shown_->client) != nullptr) {
        step.lines.push_back({shown_->client, "ignore " + shown_->screen});
    }
    if (next != nullptr) {
        step.lines.push_back({next->client->id, "listen " + next->screen->id});
        shown_ = ScreenRef{next->client->id, next->screen->id};
    } else {
        shown_.reset();
    }
    shownSince_ = ticks_;
}

// Returns true on the screen's last tick. It is called for the shown screen only, so the count
// rests while others have their turn.
bool Rotation::CountDown(const Candidate& shown) {
    const ScreenRef ref{shown.client->id, shown.screen->id};
    const auto found = std::find_if(countdowns_.begin(), countdowns_.end(),
                                    [&](const Countdown& countdown) { return countdown.screen == ref; });
    const int timeout = shown.screen->timeoutTicks;
    // A negative timeout means none; the old count is dropped so that a later timeout starts
    // afresh.
    if (timeout < 0) {
        if (found != countdowns_.end()) countdowns_.erase(found);
        return false;
    }
    Countdown* countdown = nullptr;
    if (found == countdowns_.end()) {
        // At least 1, so that a timeout of 0 still gets one tick. A timeout of 3 counts 2, 1, 0
        // and ends on the third tick shown.
        countdown = &countdowns_.emplace_back(Countdown{ref, timeout, std::max(timeout, 1)});
    } else {
        countdown = &*found;
        // A timeout set anew starts the count again.
        if (countdown->setTo != timeout) *countdown = Countdown{ref, timeout, std::max(timeout, 1)};
    }
    if (--countdown->left > 0) return false;
    std::erase_if(countdowns_, [&](const Countdown& c) { return c.screen == ref; });
    return true;
}

}  // namespace server
