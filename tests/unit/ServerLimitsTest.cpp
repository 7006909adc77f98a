// A client that asks for more than a display server should hold: each limit is answered with a "huh?"
// line, the client goes on, and nothing past the limit is kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerSession.h"
#include "server/protocol/ProtocolLimits.h"

namespace {

using server::MaxIdBytes;
using server::MaxTextLength;

// Every test starts with one screen, s, holding one string widget, w. Both count towards the
// limits, so the loops below have to allow for them.
class ServerLimits : public testing::Test {
protected:
    ServerLimits() { client.SayAll({"hello", "screen_add s", "widget_add s w string"}); }

    // Must stay declared before the session, which is constructed from it; members are initialised
    // in the order of their declaration.
    server::Protocol protocol;
    ServerSession client{protocol};
};

TEST_F(ServerLimits, ScreensPerClient) {
    // Starts at the number of screens already there, which is 1 because of s. With a limit of 64
    // this adds x1 to x63, and the next one is the 65th.
    for (std::size_t i = client.Client().screens.size(); i < server::MaxScreensPerClient; ++i)
        ASSERT_EQ(client.Say("screen_add x" + std::to_string(i)), Successes(1));
    EXPECT_EQ(client.Say("screen_add one_more"),
              std::vector<std::string>{"huh? Too many screens (at most 64 a client)"});
    EXPECT_EQ(client.Client().screens.size(), server::MaxScreensPerClient);
    // One gone, one may come.
    client.Say("screen_del x1");
    EXPECT_EQ(client.Say("screen_add one_more"), Successes(1));
}

TEST_F(ServerLimits, WidgetsPerScreen) {
    // Starts at 1 because w already takes a place: w1 to w255 bring the screen to 256.
    for (std::size_t i = 1; i < server::MaxWidgetsPerScreen; ++i)
        ASSERT_EQ(client.Say("widget_add s w" + std::to_string(i) + " string"), Successes(1));
    EXPECT_EQ(client.Say("widget_add s one_more string"),
              std::vector<std::string>{"huh? Too many widgets (at most 256 a screen)"});
    EXPECT_EQ(client.Screen("s").widgets.size(), server::MaxWidgetsPerScreen);
    // A widget that is there already is still answered as LCDd answers it.
    EXPECT_EQ(client.Say("widget_add s w string"), Successes(1));
}

TEST_F(ServerLimits, WidgetsPerClient) {
    // 1024 / 256 gives four screens, t0 to t3, which would use up the client's whole allowance by
    // themselves. With w on s as well, the last widget of t3 is the 1025th. That screen holds only
    // 255 by then, so it is the client's limit that refuses it and not the screen's.
    const std::size_t screens = server::MaxWidgetsPerClient / server::MaxWidgetsPerScreen;
    for (std::size_t s = 0; s < screens; ++s) {
        const std::string screen = "t" + std::to_string(s);
        client.Say("screen_add " + screen);
        for (std::size_t i = 0; i < server::MaxWidgetsPerScreen; ++i) {
            const std::vector<std::string> answer = client.Say("widget_add " + screen + " w" + std::to_string(i) + " num");
            // The client's first widget, on screen s, takes the last place.
            if (s + 1 == screens && i + 1 == server::MaxWidgetsPerScreen)
                EXPECT_EQ(answer, std::vector<std::string>{"huh? Too many widgets (at most 1024 a client)"});
            else
                ASSERT_EQ(answer, Successes(1)) << screen << " " << i;
        }
    }
}

TEST_F(ServerLimits, TextLength) {
    const std::string longest(MaxTextLength, 'a');
    EXPECT_EQ(client.Say("widget_set s w 1 1 " + longest), Successes(1));
    // The extra letter makes 1025 characters. The position differs from the line before, so the
    // check on x shows whether a refused line changed part of the widget.
    EXPECT_EQ(client.Say("widget_set s w 2 2 a" + longest),
              std::vector<std::string>{"huh? Text longer than 1024 characters"});
    EXPECT_EQ(client.Widget("s", "w").text.size(), MaxTextLength);
    EXPECT_EQ(client.Widget("s", "w").x, 1);  // the refused line set nothing
    // Characters, not bytes: 1024 two-byte characters are one text.
    std::string umlauts;
    for (std::size_t i = 0; i < MaxTextLength; ++i) umlauts += "\xC3\xA4";
    EXPECT_EQ(client.Say("widget_set s w 1 1 " + umlauts), Successes(1));
    // Each option is handled by itself: the name is refused, the width after it is still read, and
    // the command ends with success. The name stays empty, not cut to the limit.
    EXPECT_EQ(client.Say("screen_set s -name a" + longest + " -wid 5"),
              (std::vector<std::string>{"huh? Text longer than 1024 characters", "success"}));
    EXPECT_EQ(client.Screen("s").name, U"");
}

TEST_F(ServerLimits, TextPerClient) {
    const std::string text(MaxTextLength, 'a');
    // 65536 / 1024 gives 64 texts, which fill the budget to the last character. The widgets t0 and
    // t1 are on s, where the lines further down change and delete them.
    const std::size_t fitting = server::MaxTextPerClient / MaxTextLength;
    client.Say("screen_add t");
    for (std::size_t i = 0; i < fitting; ++i) {
        const std::string screen = i < server::MaxWidgetsPerScreen / 2 ? "s" : "t";
        client.Say("widget_add " + screen + " t" + std::to_string(i) + " title");
        ASSERT_EQ(client.Say("widget_set " + screen + " t" + std::to_string(i) + " " + text), Successes(1)) << i;
    }
    // The widget w is still without text, so even a single character is one too many. The screen's
    // name draws on the same budget and is refused likewise.
    EXPECT_EQ(client.Say("widget_set s w 1 1 a"),
              std::vector<std::string>{"huh? Too much text (at most 65536 characters a client)"});
    EXPECT_EQ(client.Say("screen_set s -name a"),
              std::vector<std::string>{"huh? Too much text (at most 65536 characters a client)"});
    // A text that grows no more is taken: the budget counts what the widget holds now.
    EXPECT_EQ(client.Say("widget_set s t0 " + std::string(MaxTextLength, 'b')), Successes(1));
    // Deleting the widget gives its 1024 characters back, so the text refused before now fits.
    client.Say("widget_del s t1");
    EXPECT_EQ(client.Say("widget_set s w 1 1 a"), Successes(1));
}

TEST_F(ServerLimits, IdLength) {
    const std::string longest(MaxIdBytes, 'i');
    // One byte over the limit, 257 in all; each command is tried with this id, and most also with
    // the longest one allowed.
    const std::string tooLong = longest + "i";
    EXPECT_EQ(client.Say("screen_add " + longest), Successes(1));
    EXPECT_EQ(client.Say("screen_add " + tooLong), std::vector<std::string>{"huh? Id longer than 256 bytes"});
    EXPECT_EQ(client.Say("widget_add s " + longest + " string"), Successes(1));
    EXPECT_EQ(client.Say("widget_add s " + tooLong + " string"), std::vector<std::string>{"huh? Id longer than 256 bytes"});
    EXPECT_EQ(client.Say("client_set -name " + tooLong), std::vector<std::string>{"huh? Name longer than 256 bytes"});
    EXPECT_EQ(client.Say("client_set -name " + longest), Successes(1));
    EXPECT_EQ(client.Say("menu_add_item \"\" " + tooLong + " action A"),
              std::vector<std::string>{"huh? Id longer than 256 bytes"});
    // Unlike the commands that add a screen or a widget, this one reports the bad name and still
    // ends with success, so two lines come back.
    EXPECT_EQ(client.Say("client_add_key " + tooLong),
              (std::vector<std::string>{"huh? Key name longer than 256 bytes", "success"}));
}

TEST_F(ServerLimits, KeysPerClient) {
    std::string line = "client_add_key";
    for (std::size_t i = 0; i < server::MaxKeysPerClient; ++i) {
        line += " k" + std::to_string(i);
        // Sends a batch after every 30 keys, at k29 and k59. With a limit of 64, the keys k60 to
        // k63 remain for the line after the loop.
        if (i % 30 == 29) {  // keep within the tokens of a line
            ASSERT_EQ(client.Say(line), Successes(1));
            line = "client_add_key";
        }
    }
    ASSERT_EQ(client.Say(line), Successes(1));
    // The client already holds k0, so only the second name would add a key, and a single refusal
    // comes back before the success.
    EXPECT_EQ(client.Say("client_add_key k0 more"),
              (std::vector<std::string>{"huh? Too many keys (at most 64 a client)", "success"}));
    client.Say("client_del_key k0");
    EXPECT_EQ(client.Say("client_add_key more"), Successes(1));
}

TEST_F(ServerLimits, MenuItemsPerClient) {
    client.Say("client_set -name cl");
    for (std::size_t i = 0; i < server::MaxMenuItemsPerClient; ++i)
        ASSERT_EQ(client.Say("menu_add_item \"\" m" + std::to_string(i) + " action A"), Successes(1));
    EXPECT_EQ(client.Say("menu_add_item \"\" more action A"),
              std::vector<std::string>{"huh? Too many menu items (at most 256 a client)"});
    client.Say("menu_del_item \"\" m0");
    EXPECT_EQ(client.Say("menu_add_item \"\" more action A"), Successes(1));
}

TEST_F(ServerLimits, TokensPerLine) {
    std::string line = "widget_set s w 1 1";
    // The line begins with five tokens, so counting from 5 fills it to exactly MaxLineTokens. Such
    // a line is still parsed and fails on its number of arguments; with one token more, parsing
    // itself fails, and the different answers tell the two apart.
    for (std::size_t tokens = 5; tokens < server::MaxLineTokens; ++tokens) line += " a";
    EXPECT_EQ(client.Say(line), std::vector<std::string>{"huh? Wrong number of arguments"});
    EXPECT_EQ(client.Say(line + " a"), std::vector<std::string>{"huh? Could not parse command"});
}

TEST_F(ServerLimits, QueuedEventsKeepTheLatest) {
    // Ten events more than the queue holds, numbered from 0: the oldest, 0 to 9, are dropped, so
    // the first one left is 10.
    for (std::size_t i = 0; i < server::MaxQueuedEvents + 10; ++i) protocol.Listen(client.Id(), std::to_string(i));
    const std::vector<std::string> events = protocol.TakeEvents(client.Id());
    // Stops the test on a wrong size, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(events.size(), server::MaxQueuedEvents);
    EXPECT_EQ(events.front(), "listen 10");
    EXPECT_EQ(events.back(), "listen " + std::to_string(server::MaxQueuedEvents + 9));
}

// The load test connects 100 clients at once.
TEST(ServerClientLimit, ClientsAtOnce) {
    // Checked when compiling; 128 leaves room for the load test's further connections beside its
    // 100 busy clients.
    static_assert(server::MaxClients >= 128);
    server::Protocol protocol;
    for (std::uint64_t id = 1; id <= server::MaxClients; ++id) ASSERT_TRUE(protocol.Connect(id)) << id;
    EXPECT_FALSE(protocol.Connect(server::MaxClients + 1));
    EXPECT_FALSE(protocol.Connect(1));
    // One client leaving frees exactly one place: the id refused before is now accepted, and the
    // next is refused again.
    protocol.Disconnect(5);
    EXPECT_TRUE(protocol.Connect(server::MaxClients + 1));
    EXPECT_FALSE(protocol.Connect(server::MaxClients + 2));
}

}  // namespace
