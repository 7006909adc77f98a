// The display server's render tick, 8 a second on a machine that also runs the clients: three clients
// with screens as busy as LCDproc's own client makes them (a title, strings, bars, a scroller, a big
// clock, a frame of lines), turning over every tick so that the rotation's switches count too.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "server/render/RenderTick.h"

namespace {

// `set` is true from the start, and the fields particular to a type are left for the caller to
// fill.
server::Widget Widget(server::WidgetType type, const std::string& id, int x, int y) {
    server::Widget widget;
    widget.id = id;
    widget.type = type;
    widget.set = true;
    widget.x = x;
    widget.y = y;
    return widget;
}

// Builds one screen of 17 widgets whose ids differ within it. `number` varies the title and the
// clock, so that successive screens are not alike.
server::Screen BusyScreen(const std::string& id, int number) {
    using server::WidgetType;
    server::Screen screen;
    screen.id = id;
    screen.durationTicks = 1;
    server::Widget title = Widget(WidgetType::Title, "title", 1, 1);
    // `number` must be a single digit, as it is added to the character '0'; the callers pass 1 to
    // 6.
    title.text = U"System load and temperature " + std::u32string(1, U'0' + number);
    screen.widgets.push_back(title);
    for (int line = 2; line <= 4; ++line) {
        server::Widget text = Widget(WidgetType::String, "s" + std::to_string(line), 1, line);
        text.text = U"Größe: 42 °C €";
        screen.widgets.push_back(text);
        server::Widget bar = Widget(WidgetType::HBar, "b" + std::to_string(line), 9, line);
        bar.length = 7 * line;
        screen.widgets.push_back(bar);
    }
    // The text has 59 characters for the 14 columns from `left` to `right`, so it cannot be shown
    // whole.
    server::Widget scroller = Widget(WidgetType::Scroller, "scroll", 1, 5);
    scroller.left = 1;
    scroller.top = 5;
    scroller.right = 14;
    scroller.bottom = 5;
    scroller.direction = 'm';
    scroller.text = U"kernel 6.1 up 12 days, 3 users, load average 0.42 0.37 0.30";
    screen.widgets.push_back(scroller);
    server::Widget frame = Widget(WidgetType::Frame, "frame", 1, 6);
    frame.left = 1;
    frame.top = 6;
    frame.right = 14;
    frame.bottom = 6;
    frame.frameHeight = 4;
    frame.direction = 'v';
    screen.widgets.push_back(frame);
    for (int line = 1; line <= 4; ++line) {
        server::Widget text = Widget(WidgetType::String, "f" + std::to_string(line), 1, line);
        // Ties the string to the frame by the frame's id; its line, 1 to 4, matches the frame's
        // inner height, not the screen.
        text.frame = "frame";
        text.text = U"eth0 rx 1234 kB/s";
        screen.widgets.push_back(text);
    }
    for (int k = 0; k < 4; ++k) {
        // Digits are three columns apart, with one more column between the pairs: x is 1, 4, 8 and
        // 11.
        server::Widget digit = Widget(WidgetType::Num, "n" + std::to_string(k), 1 + 3 * k + (k >= 2 ? 1 : 0), 1);
        digit.digit = (number + k) % 10;
        screen.widgets.push_back(digit);
    }
    return screen;
}

void BM_ServerRenderTick(benchmark::State& state) {
    std::vector<server::Client> clients;
    for (int k = 1; k <= 3; ++k) {
        server::Client client;
        client.id = static_cast<std::uint64_t>(k);
        client.greeted = true;
        // Client k gets screens numbered k and k + 3, so the six screens carry the numbers 1 to 6.
        client.screens = {BusyScreen("a", k), BusyScreen("b", k + 3)};
        clients.push_back(client);
    }
    // Lives outside the loop, so that each tick goes on from the state the last one left; a new
    // one each time would restart the rotation.
    server::Rotation rotation;
    for (auto _ : state) {
        server::TickFrame tick = server::RenderTick(clients, rotation);
        benchmark::DoNotOptimize(tick.frame.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServerRenderTick);

}  // namespace
