// What the protocol puts into the model the renderer draws: the widgets of each type as widget_set sets
// them, the screens as screen_set sets them, frames and their contents, clients coming and going, the
// key reservations between clients, and the lines queued for a client.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerSession.h"

namespace {

using server::Widget;
using server::WidgetType;

// gtest constructs a new fixture for each TEST_F, so every test starts with its own protocol, one
// greeted client and an empty screen s, and nothing carries over from one test to the next.
class ServerModel : public testing::Test {
protected:
    // "hello" has to come first, because a screen_add sent before it fails.
    ServerModel() { client.SayAll({"hello", "screen_add s"}); }

    // Adds a widget of `type`, sets it with `arguments` and gives it back.
    const Widget& Set(const std::string& type, const std::string& arguments) {
        // An id already in use keeps its old widget and type, so a second Set with another type
        // would set the first widget. Tests that need two types at once add the other under an id
        // of its own.
        client.Say("widget_add s w " + type);
        // Expects a single success, so Set suits only arguments accepted without complaint; lines
        // that also draw a "huh?" are sent by the tests themselves.
        EXPECT_EQ(client.Say("widget_set s w " + arguments), Successes(1));
        // The tests finish reading this reference before they send another line and then look the
        // widget up anew, since a later line may change what it refers to.
        return client.Widget("s", "w");
    }

    // Has to be declared before client, which is constructed from it: members are initialized in
    // the order of their declaration.
    server::Protocol protocol;
    ServerSession client{protocol};
};

// The set flag keeps a widget that was merely added apart from one that has content. It turns true
// with the first accepted widget_set, not with widget_add and not with an attempt that failed.
TEST_F(ServerModel, WidgetIsUnsetUntilItsFirstWidgetSet) {
    client.Say("widget_add s w string");
    EXPECT_FALSE(client.Widget("s", "w").set);
    // A line LCDd refuses leaves it unset.
    client.Say("widget_set s w x 1 a");
    EXPECT_FALSE(client.Widget("s", "w").set);
    client.Say("widget_set s w 1 1 a");
    EXPECT_TRUE(client.Widget("s", "w").set);
}

TEST_F(ServerModel, StringSetsCellAndText) {
    const Widget& w = Set("string", "3 4 {Hello world}");
    EXPECT_EQ(w.type, WidgetType::String);
    EXPECT_EQ(w.x, 3);
    EXPECT_EQ(w.y, 4);
    EXPECT_EQ(w.text, U"Hello world");
}

TEST_F(ServerModel, StringAtZeroZeroIsHiddenThere) {
    // Starts from a cell other than 0 0, so that the zeros checked below must come from the second
    // line and not from a default.
    Set("string", "3 4 a");
    client.Say("widget_set s w 0 0 a");
    EXPECT_EQ(client.Widget("s", "w").x, 0);
    EXPECT_EQ(client.Widget("s", "w").y, 0);
}

TEST_F(ServerModel, TitleSetsText) { EXPECT_EQ(Set("title", "{CPU LOAD}").text, U"CPU LOAD"); }

TEST_F(ServerModel, BarsSetCellAndLengthInPixels) {
    const Widget& h = Set("hbar", "3 4 30");
    EXPECT_EQ(h.type, WidgetType::HBar);
    EXPECT_EQ(h.x, 3);
    EXPECT_EQ(h.y, 4);
    EXPECT_EQ(h.length, 30);
    // Uses the id v because w already names the hbar, and widget_add would leave that one in
    // place.
    client.Say("widget_add s v vbar");
    client.Say("widget_set s v 2 6 -10");
    EXPECT_EQ(client.Widget("s", "v").length, 0);  // a negative length draws nothing
    // The column is still taken from the line: a negative length is stored as 0 and does not cause
    // a refusal.
    EXPECT_EQ(client.Widget("s", "v").x, 2);
}

TEST_F(ServerModel, BarWithBadCoordinatesIsSetAsAtoiReadsThem) {
    Set("hbar", "3 4 30");
    // Bars answer bad coordinates with a complaint and then success, and the values are stored all
    // the same: "a" reads as 0 and replaces the 3 set before, while 2 and 12 are taken as they
    // stand.
    EXPECT_EQ(client.Say("widget_set s w a 2 12"), (std::vector<std::string>{"huh? Invalid coordinates", "success"}));
    EXPECT_EQ(client.Widget("s", "w").x, 0);
    EXPECT_EQ(client.Widget("s", "w").y, 2);
    EXPECT_EQ(client.Widget("s", "w").length, 12);
}

// The value is in thousandths, so 250 goes with the label 25%. Values above 1000 are cut to 1000,
// as 1500 shows.
TEST_F(ServerModel, PbarSetsWidthPromilleAndLabels) {
    const Widget& w = Set("pbar", "2 3 8 250 {CPU} {25%}");
    EXPECT_EQ(w.x, 2);
    EXPECT_EQ(w.y, 3);
    EXPECT_EQ(w.length, 8);
    EXPECT_EQ(w.promille, 250);
    EXPECT_EQ(w.text, U"CPU");
    EXPECT_EQ(w.endText, U"25%");
    // Leaving out the labels is a complete setting of its own: it clears the texts of the line
    // before and does not keep them.
    client.Say("widget_set s w 2 3 8 1500");
    EXPECT_EQ(client.Widget("s", "w").promille, 1000);
    EXPECT_EQ(client.Widget("s", "w").text, U"");  // without labels, none
}

// Starts with a lower-case name because icon names are matched without regard to case.
TEST_F(ServerModel, IconSetsCellAndIcon) {
    const Widget& w = Set("icon", "14 1 heart_filled");
    EXPECT_EQ(w.x, 14);
    EXPECT_EQ(w.icon, server::Icon::HeartFilled);
    // CHECKBOX_GRAY has to stay last: the check after the loop expects the icon of the last pair
    // to survive an unknown name.
    const std::vector<std::pair<std::string, server::Icon>> names = {
        {"BLOCK_FILLED", server::Icon::BlockFilled}, {"SELECTOR_AT_RIGHT", server::Icon::SelectorAtRight},
        {"PLAYR", server::Icon::PlayReverse},        {"FF", server::Icon::FastForward},
        {"FR", server::Icon::FastReverse},           {"PREV", server::Icon::Previous},
        {"REC", server::Icon::Record},               {"CHECKBOX_GRAY", server::Icon::CheckboxGray}};
    for (const auto& [name, icon] : names) {
        EXPECT_EQ(client.Say("widget_set s w 1 1 " + name), Successes(1)) << name;
        EXPECT_EQ(client.Widget("s", "w").icon, icon) << name;
    }
    // A name LCDd does not know leaves the icon as it was.
    client.Say("widget_set s w 1 1 HEART");
    EXPECT_EQ(client.Widget("s", "w").icon, server::Icon::CheckboxGray);
}

TEST_F(ServerModel, ScrollerSetsAreaDirectionSpeedAndText) {
    const Widget& w = Set("scroller", "1 2 14 3 m -2 {LCDproc was brought to you by:}");
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.top, 2);
    EXPECT_EQ(w.right, 14);
    EXPECT_EQ(w.bottom, 3);
    EXPECT_EQ(w.direction, 'm');
    EXPECT_EQ(w.speed, -2);
    EXPECT_EQ(w.text, U"LCDproc was brought to you by:");
    // A longer word counts by its first letter, so "vertical" is stored as 'v'.
    client.Say("widget_set s w 1 2 14 3 vertical 4 t");
    EXPECT_EQ(client.Widget("s", "w").direction, 'v');
}

// The first four numbers are the window on the screen, the next two the size of the content behind
// it: rows 3 to 6 show four lines of a content 65 lines high.
TEST_F(ServerModel, FrameSetsAreaContentSizeDirectionAndSpeed) {
    const Widget& w = Set("frame", "1 3 14 6 14 65 v 8");
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.top, 3);
    EXPECT_EQ(w.right, 14);
    EXPECT_EQ(w.bottom, 6);
    EXPECT_EQ(w.frameWidth, 14);
    EXPECT_EQ(w.frameHeight, 65);
    EXPECT_EQ(w.direction, 'v');
    EXPECT_EQ(w.speed, 8);
}

TEST_F(ServerModel, NumSetsColumnAndDigit) {
    const Widget& w = Set("num", "5 7");
    EXPECT_EQ(w.x, 5);
    EXPECT_EQ(w.digit, 7);
    client.Say("widget_set s w 5 10");
    // 10 is the largest value stored as a digit; 11 is already passed over.
    EXPECT_EQ(client.Widget("s", "w").digit, 10);
    // A digit LCDd cannot draw leaves the one there was; LCDd answers success all the same.
    EXPECT_EQ(client.Say("widget_set s w 5 11"), Successes(1));
    EXPECT_EQ(client.Widget("s", "w").digit, 10);
    // The two arguments are taken independently: the column moves to 6 although the digit is
    // refused and stays 10.
    EXPECT_EQ(client.Say("widget_set s w 6 -1"), (std::vector<std::string>{"huh? Invalid number", "success"}));
    EXPECT_EQ(client.Widget("s", "w").digit, 10);
    EXPECT_EQ(client.Widget("s", "w").x, 6);
}

TEST_F(ServerModel, RefusedWidgetSetChangesNothing) {
    Set("scroller", "1 2 14 3 h 1 old");
    // A copy, not a reference, or the comparison below would hold the widget against itself.
    const Widget before = client.Widget("s", "w");
    // The coordinates, speed and text are all good and differ from the old ones; only the
    // direction is wrong. Had any value been stored before the whole line was checked, it would
    // show here.
    EXPECT_EQ(client.Say("widget_set s w 2 3 13 4 x 2 new"), std::vector<std::string>{"huh? Invalid direction"});
    EXPECT_EQ(client.Widget("s", "w").text, before.text);
    EXPECT_EQ(client.Widget("s", "w").left, before.left);
}

TEST_F(ServerModel, ScreenSetSetsEachOption) {
    // Eleven options give eleven successes. The cursor goes to column 10 and row 4, the last cell
    // of the 10 by 4 screen that the same line sets up first, so the size options have to precede
    // the cursor options to be what the cursor is checked against.
    ASSERT_EQ(client.Say("screen_set s -name {Load: vm} -wid 10 -hgt 4 -priority alert -heartbeat off "
                         "-backlight blink -duration 16 -timeout 80 -cursor under -cursor_x 10 -cursor_y 4"),
              Successes(11));
    const server::Screen& s = client.Screen("s");
    EXPECT_EQ(s.name, U"Load: vm");
    EXPECT_EQ(s.width, 10);
    EXPECT_EQ(s.height, 4);
    EXPECT_EQ(s.priority, server::Priority::Alert);
    EXPECT_EQ(s.heartbeat, server::Heartbeat::Off);
    EXPECT_EQ(s.backlight, server::Backlight::Blink);
    EXPECT_EQ(s.durationTicks, 16);
    EXPECT_EQ(s.timeoutTicks, 80);
    EXPECT_EQ(s.cursor, server::Cursor::Under);
    EXPECT_EQ(s.cursorX, 10);
    EXPECT_EQ(s.cursorY, 4);
}

TEST_F(ServerModel, ScreenDefaultsAndValuesLcddPassesOver) {
    // A copy of the screen before the line, so that the comparisons below do not depend on what
    // the default size and duration are.
    const server::Screen fresh = client.Screen("s");
    EXPECT_EQ(fresh.priority, server::Priority::Info);
    EXPECT_EQ(fresh.width, server::DisplayColumns);
    EXPECT_EQ(fresh.timeoutTicks, -1);
    // None of these values is usable, and each leaves its field as it was instead of being
    // clamped. The answers do not reveal this, as most such options are still answered with
    // success, so the model itself has to be checked.
    client.Say("screen_set s -wid 0 -hgt -2 -duration 0 -timeout 0 -heartbeat slow -cursor yes -backlight dim");
    const server::Screen& s = client.Screen("s");
    EXPECT_EQ(s.width, fresh.width);
    EXPECT_EQ(s.height, fresh.height);
    EXPECT_EQ(s.durationTicks, fresh.durationTicks);
    EXPECT_EQ(s.timeoutTicks, fresh.timeoutTicks);
    EXPECT_EQ(s.heartbeat, fresh.heartbeat);
    EXPECT_EQ(s.cursor, fresh.cursor);
    EXPECT_EQ(s.backlight, fresh.backlight);
}

// Tests both sides of each limit: 64 is the last foreground number and 65 the first info number,
// 191 the last info number and 192 the first background one. The names input and hidden are set by
// word.
TEST_F(ServerModel, PriorityNumbersFallIntoClasses) {
    const std::vector<std::pair<std::string, server::Priority>> numbers = {
        {"1", server::Priority::Foreground},  {"64", server::Priority::Foreground},
        {"65", server::Priority::Info},       {"191", server::Priority::Info},
        {"192", server::Priority::Background}, {"input", server::Priority::Input},
        {"hidden", server::Priority::Hidden}};
    for (const auto& [value, priority] : numbers) {
        client.Say("screen_set s -priority " + value);
        EXPECT_EQ(client.Screen("s").priority, priority) << value;
    }
}

TEST_F(ServerModel, ClientNameBacklightAndGreeting) {
    EXPECT_TRUE(client.Client().greeted);
    client.Say("client_set -name {LCDproc vm}");
    EXPECT_EQ(client.Client().name, "LCDproc vm");
    client.Say("backlight off");
    EXPECT_EQ(client.Client().backlight, server::Backlight::Off);
    // An unknown mode keeps the last valid one, here Off.
    client.Say("backlight dim");
    EXPECT_EQ(client.Client().backlight, server::Backlight::Off);
}

// Widgets inside frames are not nested in the model: the screen has one flat list in the order
// added, and each entry names its frame, or an empty string when it sits on the screen itself.
// Each entry is joined as id<frame, so a<f is a in f.
TEST_F(ServerModel, WidgetsKeepTheOrderAddedAndTheirFrame) {
    client.SayAll({"widget_add s f frame", "widget_add s a string -in f", "widget_add s b string",
                   "widget_add s f2 frame -in f", "widget_add s c string -in f2"});
    std::vector<std::string> order;
    for (const Widget& w : client.Screen("s").widgets) order.push_back(w.id + "<" + w.frame);
    EXPECT_EQ(order, (std::vector<std::string>{"f<", "a<f", "b<", "f2<f", "c<f2"}));
}

// A frame goes with everything in it, frames in it and their contents included.
TEST_F(ServerModel, FrameGoesWithItsContents) {
    // f holds a and f2, and f2 holds c; b stands alone, and g holds d. Deleting f must also reach
    // c, whose own frame is f2, and must leave the other frame and its contents alone.
    client.SayAll({"widget_add s f frame", "widget_add s a string -in f", "widget_add s b string",
                   "widget_add s f2 frame -in f", "widget_add s c string -in f2", "widget_add s g frame",
                   "widget_add s d string -in g"});
    EXPECT_EQ(client.Say("widget_del s f"), Successes(1));
    std::vector<std::string> left;
    for (const Widget& w : client.Screen("s").widgets) left.push_back(w.id);
    EXPECT_EQ(left, (std::vector<std::string>{"b", "g", "d"}));
}

TEST_F(ServerModel, ExistingWidgetIdKeepsTheWidget) {
    client.Say("widget_add s w string");
    client.Say("widget_set s w 1 1 a");
    // Answered with success although nothing happens: the type stays string and the text stays
    // too.
    EXPECT_EQ(client.Say("widget_add s w title"), Successes(1));
    ASSERT_EQ(client.Screen("s").widgets.size(), 1u);
    EXPECT_EQ(client.Widget("s", "w").type, WidgetType::String);
    EXPECT_EQ(client.Widget("s", "w").text, U"a");
}

TEST_F(ServerModel, ScreensKeepTheOrderAddedAndScreenDelTakesItsWidgets) {
    // t is deleted and added again, so it moves behind u, and the widget it had must not come back
    // with it.
    client.SayAll({"screen_add t", "screen_add u", "widget_add t w string", "screen_del t", "screen_add t"});
    std::vector<std::string> order;
    for (const server::Screen& screen : client.Client().screens) order.push_back(screen.id);
    EXPECT_EQ(order, (std::vector<std::string>{"s", "u", "t"}));
    EXPECT_TRUE(client.Screen("t").widgets.empty());
}

TEST(ServerClients, DisconnectTakesTheClientsScreensAndNoOneElses) {
    server::Protocol protocol;
    ServerSession first(protocol, 1);
    ServerSession second(protocol, 2);
    first.SayAll({"hello", "screen_add a", "screen_add b", "widget_add a w string"});
    second.SayAll({"hello", "screen_add a"});
    protocol.Disconnect(first.Id());
    ASSERT_EQ(protocol.Clients().size(), 1u);
    EXPECT_EQ(protocol.Clients()[0].id, 2u);
    EXPECT_EQ(protocol.Clients()[0].screens.size(), 1u);
    EXPECT_EQ(protocol.FindClient(1), nullptr);
    // A line for a client that is gone is answered with a request to close, not with an error
    // text.
    EXPECT_TRUE(protocol.Handle(1, "noop").close);
    // The same number connects afresh, with nothing of before.
    ServerSession again(protocol, 1);
    ASSERT_TRUE(again.Connected());
    EXPECT_FALSE(again.Client().greeted);
    EXPECT_TRUE(again.Client().screens.empty());
}

// Both clients use the id C. Deleting it for the second must leave the first client's screen in
// place.
TEST(ServerClients, ScreenIdsAreEachClientsOwn) {
    server::Protocol protocol;
    ServerSession first(protocol, 1);
    ServerSession second(protocol, 2);
    first.SayAll({"hello", "screen_add C"});
    second.Say("hello");
    EXPECT_EQ(second.Say("screen_add C"), Successes(1));
    EXPECT_EQ(second.Say("screen_del C"), Successes(1));
    EXPECT_EQ(first.Client().screens.size(), 1u);
}

TEST(ServerClients, KeyHeldAloneStandsInOthersWayUntilReleased) {
    server::Protocol protocol;
    ServerSession first(protocol, 1);
    ServerSession second(protocol, 2);
    first.SayAll({"hello", "client_add_key -exclusively Enter"});
    second.Say("hello");
    // A refused key costs one complaint, and the closing success is sent regardless, so the answer
    // has two lines.
    const std::vector<std::string> refused = {"huh? Could not reserve key \"Enter\"", "success"};
    EXPECT_EQ(second.Say("client_add_key Enter"), refused);
    first.Say("client_del_key Enter");
    EXPECT_EQ(second.Say("client_add_key Enter"), Successes(1));
    // Shared by the second now: the first may share it, not hold it alone.
    EXPECT_EQ(first.Say("client_add_key -exclusively Enter"), refused);
    EXPECT_EQ(first.Say("client_add_key -shared Enter"), Successes(1));
}

TEST(ServerClients, DisconnectReleasesKeys) {
    server::Protocol protocol;
    ServerSession first(protocol, 1);
    ServerSession second(protocol, 2);
    first.SayAll({"hello", "client_add_key -exclusively Up"});
    second.Say("hello");
    protocol.Disconnect(first.Id());
    EXPECT_EQ(second.Say("client_add_key -exclusively Up"), Successes(1));
}

TEST(ServerClients, MenuGoesWithTheClient) {
    server::Protocol protocol;
    ServerSession first(protocol, 1);
    first.SayAll({"hello", "client_set -name a", "menu_add_item \"\" m menu M"});
    protocol.Disconnect(first.Id());
    ServerSession again(protocol, 1);
    again.SayAll({"hello", "client_set -name a"});
    // Would be answered with "Item id already in use" if the old menu had survived under the same
    // client number and name.
    EXPECT_EQ(again.Say("menu_add_item \"\" m menu M"), Successes(1));
}

TEST(ServerEvents, QueuedForTheClientUntilTaken) {
    server::Protocol protocol;
    ServerSession first(protocol, 1);
    ServerSession second(protocol, 2);
    protocol.Listen(1, "C");
    protocol.Ignore(1, "C");
    protocol.Listen(2, "M");
    protocol.Listen(9, "X");  // no such client: nothing
    // Events come out in the order queued and for this client alone; taking them empties the
    // queue, so the second call gives nothing.
    EXPECT_EQ(protocol.TakeEvents(1), (std::vector<std::string>{"listen C", "ignore C"}));
    EXPECT_EQ(protocol.TakeEvents(1), std::vector<std::string>{});
    EXPECT_EQ(protocol.TakeEvents(2), std::vector<std::string>{"listen M"});
    EXPECT_EQ(protocol.TakeEvents(9), std::vector<std::string>{});
}

TEST(ServerEvents, GoWithTheClient) {
    server::Protocol protocol;
    ServerSession first(protocol, 1);
    protocol.Listen(1, "C");
    protocol.Disconnect(1);
    // Takes the number of the client that left, which must not inherit the event still queued when
    // it went.
    ServerSession again(protocol, 1);
    EXPECT_EQ(protocol.TakeEvents(1), std::vector<std::string>{});
}

TEST(ServerRevision, GrowsWithEveryChangeOnly) {
    server::Protocol protocol;
    ServerSession client(protocol);
    client.Say("hello");
    std::uint64_t revision = protocol.Revision();
    // Sends one line and tells whether the revision moved, then takes the new revision as the
    // base, so that each call judges its own line alone.
    const auto changes = [&](const std::string& line) {
        client.Say(line);
        const bool changed = protocol.Revision() != revision;
        revision = protocol.Revision();
        return changed;
    };
    EXPECT_TRUE(changes("screen_add s"));
    EXPECT_TRUE(changes("widget_add s w string"));
    EXPECT_TRUE(changes("widget_set s w 1 1 a"));
    EXPECT_TRUE(changes("screen_set s -priority alert"));
    EXPECT_FALSE(changes("noop"));
    // Refused because s exists, and a refused line must not count as a change; the same holds for
    // the bad coordinate and the priority 0 below.
    EXPECT_FALSE(changes("screen_add s"));
    EXPECT_FALSE(changes("widget_set s w x 1 a"));
    EXPECT_FALSE(changes("screen_set s -priority 0"));
    EXPECT_TRUE(changes("widget_del s w"));
    // Removal by a direct call counts as a change just like a protocol line, and reports whether
    // there was a screen to remove.
    EXPECT_TRUE(protocol.RemoveScreen(client.Id(), "s"));
    EXPECT_NE(protocol.Revision(), revision);
    EXPECT_FALSE(protocol.RemoveScreen(client.Id(), "s"));
}

TEST(ServerRenderer, CountsATimeoutDownThroughFindScreen) {
    server::Protocol protocol;
    ServerSession client(protocol);
    client.SayAll({"hello", "screen_add s", "screen_set s -timeout 16"});
    // The pointer leads into the model itself, so the decrement from 16 shows up as 15 when the
    // screen is looked up again. An unknown screen and an unknown client both give a null pointer.
    server::Screen* screen = protocol.FindScreen(client.Id(), "s");
    ASSERT_NE(screen, nullptr);
    --screen->timeoutTicks;
    EXPECT_EQ(client.Screen("s").timeoutTicks, 15);
    EXPECT_EQ(protocol.FindScreen(client.Id(), "t"), nullptr);
    EXPECT_EQ(protocol.FindScreen(9, "s"), nullptr);
}

}  // namespace
