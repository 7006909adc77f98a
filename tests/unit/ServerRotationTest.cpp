// Which screen the display shows tick by tick: the highest priority class present, turns by duration
// within it, timeouts that count while shown, the server's own screen when no client has one to show,
// and the listen and ignore lines their owners are sent.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ServerFrames.h"
#include "server/render/RenderTick.h"

using namespace server;
using server_frames::Set;
using server_frames::Shown;
using server_frames::Text;

namespace {

// A duration of 0 stands for no duration of its own, so such a screen gets DefaultDurationTicks.
// Timeouts are not a parameter: tests that need one set timeoutTicks on the finished screen.
Screen ScreenOf(std::string id, Priority priority = Priority::Info, int duration = 0) {
    Screen screen;
    screen.id = std::move(id);
    screen.priority = priority;
    screen.durationTicks = duration;
    return screen;
}

Client ClientOf(std::uint64_t id, std::vector<Screen> screens) {
    Client client;
    client.id = id;
    client.greeted = true;
    client.screens = std::move(screens);
    return client;
}

// "client:screen" for a client's screen, "server" for the server's own.
std::string NameOf(const Rotation::Step& step) {
    // A null screen marks the server's own, so this check has to come before step.client is
    // dereferenced.
    if (step.screen == nullptr) return "server";
    return std::to_string(step.client->id) + ":" + step.screen->id;
}

// The screens shown at the next `count` ticks.
std::vector<std::string> ShownOver(const std::vector<Client>& clients, Rotation& rotation, int count) {
    // The rotation is the caller's and moves on by `count` ticks, so a second call with the same
    // one carries on where the first stopped.
    std::vector<std::string> shown;
    for (int k = 0; k < count; ++k) shown.push_back(NameOf(rotation.Advance(clients)));
    return shown;
}

std::vector<std::string> Repeated(const std::string& name, int count) { return std::vector<std::string>(count, name); }

// Joins runs of names into one expected sequence. The left side is taken by value, so neither
// operand of the caller changes.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `shown` is the single name expected at every tick of the case, in the form NameOf gives.
struct ClassCase {
    const char* name;
    std::vector<Client> clients;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClassCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ClassCase& c, std::ostream* out) { *out << c.name; }

class PriorityClass : public testing::TestWithParam<ClassCase> {};

// Three default turns are long enough for a second screen to get its turn if the rotation wrongly
// let it in, so a right first tick alone does not pass.
TEST_P(PriorityClass, TheHighestPresentIsShown) {
    Rotation rotation;
    for (const std::string& shown : ShownOver(GetParam().clients, rotation, 3 * DefaultDurationTicks)) {
        ASSERT_EQ(shown, GetParam().shown);
    }
}

// Where classes compete, the lower one is listed first, so taking simply the first screen would
// fail. Each name becomes part of a test name: it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Classes, PriorityClass,
    testing::Values(
        ClassCase{"info_over_background", {ClientOf(1, {ScreenOf("a", Priority::Background), ScreenOf("b")})}, "1:b"},
        ClassCase{"foreground_over_info", {ClientOf(1, {ScreenOf("a"), ScreenOf("b", Priority::Foreground)})}, "1:b"},
        ClassCase{"alert_over_foreground",
                  {ClientOf(1, {ScreenOf("a", Priority::Foreground)}), ClientOf(2, {ScreenOf("b", Priority::Alert)})},
                  "2:b"},
        ClassCase{"input_over_alert", {ClientOf(1, {ScreenOf("a", Priority::Alert), ScreenOf("b", Priority::Input)})},
                  "1:b"},
        ClassCase{"background_when_alone", {ClientOf(1, {ScreenOf("a", Priority::Background)})}, "1:a"},
        ClassCase{"hidden_never", {ClientOf(1, {ScreenOf("a", Priority::Hidden)})}, "server"},
        ClassCase{"hidden_behind_background",
                  {ClientOf(1, {ScreenOf("a", Priority::Hidden)}), ClientOf(2, {ScreenOf("b", Priority::Background)})},
                  "2:b"},
        ClassCase{"no_screens", {ClientOf(1, {}), ClientOf(2, {})}, "server"},
        ClassCase{"no_clients", {}, "server"},
        // input and alert screens do not take turns: the first stays
        ClassCase{"alerts_stay",
                  {ClientOf(1, {ScreenOf("a", Priority::Alert, 2)}), ClientOf(2, {ScreenOf("b", Priority::Alert, 2)})},
                  "1:a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenRotation, ScreensOfAClassTakeTurnsEachForItsDurationAndTheirOwnersHear) {
    // One round takes 3 + 2 + 1 = 6 ticks and crosses from client 1 to client 2. The background
    // screen x stands before c but gets no turn while info screens are present.
    const std::vector<Client> clients{
        ClientOf(1, {ScreenOf("a", Priority::Info, 3), ScreenOf("b", Priority::Info, 2)}),
        ClientOf(2, {ScreenOf("x", Priority::Background), ScreenOf("c", Priority::Info, 1)})};
    Rotation rotation;
    std::vector<std::string> shown;
    std::vector<std::pair<int, ClientLine>> lines;
    for (int tick = 1; tick <= 10; ++tick) {
        Rotation::Step step = rotation.Advance(clients);
        shown.push_back(NameOf(step));
        // The tick is kept with each line, so the comparison below also checks when a line is
        // sent. The step is a local copy, so its lines can be moved out.
        for (ClientLine& line : step.lines) lines.emplace_back(tick, std::move(line));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1:a", "1:a", "1:a", "1:b", "1:b", "2:c", "1:a", "1:a", "1:a", "1:b"}));
    // On a change the old screen's ignore comes before the new one's listen, each addressed to its
    // owner: at tick 6 client 1 hears of b and client 2 of c. Ticks without a change, such as 2
    // and 3, send nothing.
    const std::vector<std::pair<int, ClientLine>> expected{
        {1, {1, "listen a"}}, {4, {1, "ignore a"}}, {4, {1, "listen b"}}, {6, {1, "ignore b"}}, {6, {2, "listen c"}},
        {7, {2, "ignore c"}}, {7, {1, "listen a"}}, {10, {1, "ignore a"}}, {10, {1, "listen b"}},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(rotation.Ticks(), 10);
    EXPECT_EQ(rotation.Shown(), (ScreenRef{1, "b"}));
}

TEST(ScreenRotation, ATurnLastsEightSecondsUnlessTheScreenSaysOtherwise) {
    const std::vector<Client> clients{ClientOf(1, {ScreenOf("a"), ScreenOf("b")})};
    Rotation rotation;
    // The one tick beyond two full turns shows that the order wraps round to a.
    EXPECT_EQ(ShownOver(clients, rotation, 2 * DefaultDurationTicks + 1),
              Repeated("1:a", DefaultDurationTicks) + Repeated("1:b", DefaultDurationTicks) + Repeated("1:a", 1));
}

TEST(ScreenRotation, AHigherClassTakesOverAtOnceAndTheTurnsGoOnWhenItGoes) {
    std::vector<Client> clients{ClientOf(1, {ScreenOf("a", Priority::Info, 4)}), ClientOf(2, {})};
    Rotation rotation;
    EXPECT_EQ(ShownOver(clients, rotation, 2), Repeated("1:a", 2));
    // The clients are handed over anew at each Advance, so a change made between two ticks counts
    // from the next one. Here a has had only 2 of its 4 ticks and still gives way at once.
    clients[1].screens.push_back(ScreenOf("alert", Priority::Alert));
    Rotation::Step step = rotation.Advance(clients);
    EXPECT_EQ(NameOf(step), "2:alert");
    EXPECT_EQ(step.lines, (std::vector<ClientLine>{{1, "ignore a"}, {2, "listen alert"}}));
    EXPECT_EQ(ShownOver(clients, rotation, 20), Repeated("2:alert", 20));
    clients[1].screens.clear();  // screen_del
    step = rotation.Advance(clients);
    EXPECT_EQ(NameOf(step), "1:a");
    // Ignore comes first again, although client 2 stands after client 1 in the list. As a is the
    // only info screen, this settles that it returns, not how much of its turn is left.
    EXPECT_EQ(step.lines, (std::vector<ClientLine>{{2, "ignore alert"}, {1, "listen a"}}));
}

TEST(ScreenRotation, AClientThatLeftHearsNothingOfItsScreenGoing) {
    std::vector<Client> clients{ClientOf(1, {ScreenOf("a")}), ClientOf(2, {ScreenOf("b")})};
    Rotation rotation;
    rotation.Advance(clients);
    // Client 2 moves to the front of the vector here, so a position or pointer kept from the last
    // tick would name the wrong client. An ignore for a would have nobody left to receive it.
    clients.erase(clients.begin());
    const Rotation::Step step = rotation.Advance(clients);
    EXPECT_EQ(NameOf(step), "2:b");
    EXPECT_EQ(step.lines, (std::vector<ClientLine>{{2, "listen b"}}));
}

TEST(ScreenRotation, AScreenMadeHiddenGoesAndItsOwnerHears) {
    std::vector<Client> clients{ClientOf(1, {ScreenOf("a")})};
    Rotation rotation;
    rotation.Advance(clients);
    // The screen is still in its client's list; being hidden is enough to end its showing, just as
    // deletion would.
    clients[0].screens[0].priority = Priority::Hidden;
    const Rotation::Step step = rotation.Advance(clients);
    EXPECT_EQ(NameOf(step), "server");
    EXPECT_EQ(step.lines, (std::vector<ClientLine>{{1, "ignore a"}}));
    EXPECT_EQ(rotation.Shown(), std::nullopt);
}

// --- timeouts ---

TEST(ScreenRotation, ATimedOutScreenHasItsLastTickAndIsToBeDeleted) {
    std::vector<Client> clients{ClientOf(1, {ScreenOf("a")})};
    clients[0].screens[0].timeoutTicks = 3;
    Rotation rotation;
    std::vector<TickFrame> ticks;
    // RenderTick advances the rotation itself, so Advance must not be called as well or ticks
    // would count twice.
    for (int k = 0; k < 3; ++k) ticks.push_back(RenderTick(clients, rotation));
    EXPECT_EQ(ticks[0].lines, (std::vector<ClientLine>{{1, "listen a"}}));
    EXPECT_EQ(ticks[0].expired, std::nullopt);
    EXPECT_EQ(ticks[1].expired, std::nullopt);
    EXPECT_EQ(ticks[2].expired, (ScreenRef{1, "a"}));
    // The ignore goes out in the same tick that reports the expiry, which is why the tick after
    // the deletion has no lines.
    EXPECT_EQ(ticks[2].lines, (std::vector<ClientLine>{{1, "ignore a"}}));
    clients[0].screens.clear();  // the caller deletes it
    const TickFrame after = RenderTick(clients, rotation);
    EXPECT_TRUE(after.lines.empty());
    EXPECT_EQ(after.expired, std::nullopt);
    EXPECT_EQ(rotation.Shown(), std::nullopt);
}

TEST(ScreenRotation, ATimeoutCountsOnlyWhileItsScreenIsShown) {
    std::vector<Client> clients{ClientOf(1, {ScreenOf("a", Priority::Info, 2), ScreenOf("b", Priority::Info, 2)})};
    clients[0].screens[1].timeoutTicks = 3;
    Rotation rotation;
    std::vector<std::string> shown;
    for (int tick = 1; tick <= 7; ++tick) {
        const Rotation::Step step = rotation.Advance(clients);
        shown.push_back(NameOf(step));
        // b is shown at ticks 3, 4 and 7, so its timeout of 3 runs out at 7. Counting a's ticks
        // too would have ended it at tick 3.
        EXPECT_EQ(step.expired.has_value(), tick == 7) << "tick " << tick;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1:a", "1:a", "1:b", "1:b", "1:a", "1:a", "1:b"}));
    clients[0].screens.pop_back();
    const Rotation::Step step = rotation.Advance(clients);
    EXPECT_EQ(NameOf(step), "1:a");
    // No ignore for b here: its showing already ended with the expiry.
    EXPECT_EQ(step.lines, (std::vector<ClientLine>{{1, "listen a"}}));
}

TEST(ScreenRotation, ATimeoutSetAnewCountsFromItsNewValue) {
    std::vector<Client> clients{ClientOf(1, {ScreenOf("a")})};
    clients[0].screens[0].timeoutTicks = 4;
    Rotation rotation;
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(rotation.Advance(clients).expired.has_value());
    // Three ticks of the old 4 are used up. If they still counted, the next tick would expire;
    // instead the new 2 gives one more plain tick and expires on the one after.
    clients[0].screens[0].timeoutTicks = 2;
    EXPECT_FALSE(rotation.Advance(clients).expired.has_value());
    EXPECT_TRUE(rotation.Advance(clients).expired.has_value());
}

// --- the server's own screen ---

// What the server shows, drawn as a client's screen: its title, its counts, the heartbeat.
FrameBytes ServerScreenAs(const std::u32string& clients, const std::u32string& screens, int ticks) {
    Screen screen = ScreenOf("like");
    Widget title = Set(WidgetType::Title, "title");
    title.text = U"lcdtool";
    screen.widgets = {title, Text(1, 2, clients, "c"), Text(1, 3, screens, "s")};
    const std::vector<Client> clients_{ClientOf(9, {screen})};
    Rotation rotation;
    TickFrame frame;
    // Only the last frame is kept. The heartbeat depends on the tick, so `ticks` must equal the
    // number of ticks rendered for the frame it is compared with; 0 would return an empty frame.
    for (int k = 0; k < ticks; ++k) frame = RenderTick(clients_, rotation);
    return frame.frame;
}

TEST(ServerScreen, ShowsItsTitleAndTheCountsOfClientsAndScreens) {
    Rotation rotation;
    const std::vector<Client> none;
    EXPECT_EQ(Shown(RenderTick(none, rotation).frame), Shown(ServerScreenAs(U"Clients: 0", U"Screens: 0", 1)));

    // Hidden screens are counted though they are never shown: 2 of client 1 and 1 of client 2 make
    // 3.
    const std::vector<Client> hiddenOnly{
        ClientOf(1, {ScreenOf("a", Priority::Hidden), ScreenOf("b", Priority::Hidden)}),
        ClientOf(2, {ScreenOf("c", Priority::Hidden)})};
    // A new rotation starts its ticks afresh, so the fifth frame here matches the fifth of
    // ServerScreenAs.
    Rotation other;
    std::vector<TickFrame> ticks;
    for (int k = 0; k < 5; ++k) ticks.push_back(RenderTick(hiddenOnly, other));
    EXPECT_EQ(Shown(ticks[4].frame), Shown(ServerScreenAs(U"Clients: 2", U"Screens: 3", 5)));
    for (const TickFrame& tick : ticks) EXPECT_TRUE(tick.lines.empty());
}

TEST(ServerScreen, GivesWayToAClientsScreenWhichHearsItIsShown) {
    std::vector<Client> clients{ClientOf(1, {})};
    Rotation rotation;
    // The first tick belongs to the server's screen, as the client has none yet.
    RenderTick(clients, rotation);
    clients[0].screens.push_back(ScreenOf("a"));
    clients[0].screens[0].widgets.push_back(Text(1, 1, U"mine"));
    const TickFrame tick = RenderTick(clients, rotation);
    EXPECT_EQ(tick.lines, (std::vector<ClientLine>{{1, "listen a"}}));
    EXPECT_EQ(rotation.Shown(), (ScreenRef{1, "a"}));
    std::vector<Client> alone{ClientOf(1, {clients[0].screens[0]})};
    Rotation fresh;
    // This first frame is dropped to bring the fresh rotation to its second tick, the same as the
    // one compared. The frames then have to match although the screen was shown for one tick in
    // one run and two in the other.
    RenderTick(alone, fresh);
    EXPECT_EQ(Shown(tick.frame), Shown(RenderTick(alone, fresh).frame));
}

}  // namespace
