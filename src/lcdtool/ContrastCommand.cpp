/*
 * Turns key presses into controller settings, one Setting at a time. Contrast checks the arguments
 * and the terminal before it opens the port, starts the display up, sends the test pattern, and
 * only then takes the terminal out of line mode. In the loop each read is split into keys by
 * NextContrastKey, Stepped makes the next Setting of each key, and Send passes it on when it
 * differs from the one shown. Leaving the loop without Enter sends the starting values again.
 */
#include "lcdtool/ContrastCommand.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "display/ChangedFrames.h"
#include "display/LcdLink.h"
#include "lcdtool/Arguments.h"
#include "lcdtool/ContrastKeys.h"
#include "lcdtool/SendPort.h"
#include "server/net/StopSignals.h"
#include "setup/StartSettings.h"

namespace lcdtool {
namespace {

// Contrast fills this by position, so the order of the fields matters. The comparison lets the
// loop skip a key that changes nothing.
struct Setting {
    int vop = LcdDefaultVop;
    int bias = LcdDefaultBias;
    int temperature = 0;  // what the start-up leaves: it sends none
    bool operator==(const Setting&) const = default;
};

// Bayer's 4 x 4 order: a ramp of 17 grays from white to black across the top three banks shows where
// the module's levels run together; lines one pixel wide and a checkerboard below show the finest.
LcdFrame TestPattern() {
    // Thresholds 0 to 15, each once: a pixel is dark where its threshold is below the level, so
    // level 0 darkens none of the 16 and level 16 all of them.
    static constexpr int Order[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    LcdFrame frame{};
    for (int x = 0; x < LcdColumns; ++x) {
        // Column 0 gives 0, column 5 gives 85 / 84 = 1 and column 83 gives 1411 / 84 = 16, so each
        // gray is about five columns wide.
        const int level = x * 17 / LcdColumns;  // 0 white .. 16 black
        for (int y = 0; y < 24; ++y) {
            // A byte holds eight rows of one column, the top row in bit 0: x 5, y 10 is bit 2 of
            // byte 84 + 5 = 89.
            if (Order[y % 4][x % 4] < level) frame[static_cast<std::size_t>(y / 8 * LcdColumns + x)] |= 1U << (y % 8);
        }
        frame[static_cast<std::size_t>(3 * LcdColumns + x)] = x % 2 == 0 ? 0xFF : 0x00;  // upright lines
        frame[static_cast<std::size_t>(4 * LcdColumns + x)] = x % 2 == 0 ? 0x55 : 0xAA;  // a checkerboard
        frame[static_cast<std::size_t>(5 * LcdColumns + x)] = 0x55;                      // level lines
    }
    return frame;
}

// The controller takes Vop, bias and temperature only in its extended instruction set. The last
// command goes back to the basic set, without which later addressing commands would be taken for
// contrast ones. The values are ORed into the command bits, so they must be in range, as Stepped
// keeps them.
void Send(const Setting& contrast) {
    LcdCommand(CmdFunctionSetExtended);
    LcdCommand(static_cast<std::uint8_t>(CmdSetVop | contrast.vop));
    LcdCommand(static_cast<std::uint8_t>(CmdBias | contrast.bias));
    LcdCommand(static_cast<std::uint8_t>(CmdTemperature | contrast.temperature));
    LcdCommand(CmdFunctionSetBasic);
}

// As the simulator's status line shows them.
std::string StatusOf(const Setting& contrast) {
    char line[96];
    std::snprintf(line, sizeof line, "Vop 0x%02X (%.2f V) \u00b7 Bias %d \u00b7 TC %d", contrast.vop,
                  LcdVoltage(contrast.vop), contrast.bias, contrast.temperature);
    std::string text = line;
    // The voltage holds the only point in the text, so nothing else is changed.
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Clamping after the step makes a large step stop at the limit: PageDown from Vop 5 gives -3, then
// 0. Keys that step nothing return an in-range setting unchanged.
Setting Stepped(Setting contrast, ContrastKey key) {
    switch (key) {
        case ContrastKey::Up: ++contrast.vop; break;
        case ContrastKey::Down: --contrast.vop; break;
        case ContrastKey::PageUp: contrast.vop += 8; break;
        case ContrastKey::PageDown: contrast.vop -= 8; break;
        case ContrastKey::Right: ++contrast.bias; break;
        case ContrastKey::Left: --contrast.bias; break;
        case ContrastKey::TemperatureUp: ++contrast.temperature; break;
        case ContrastKey::TemperatureDown: --contrast.temperature; break;
        default: break;
    }
    contrast.vop = std::clamp(contrast.vop, 0, static_cast<int>(LcdLargestVop));
    contrast.bias = std::clamp(contrast.bias, 0, static_cast<int>(LcdLargestBias));
    contrast.temperature = std::clamp(contrast.temperature, 0, static_cast<int>(LcdLargestTemperature));
    return contrast;
}

// The terminal without line editing and echo while the keys step; as it was again afterwards.
class RawTerminal {
public:
    RawTerminal() {
        ::tcgetattr(STDIN_FILENO, &saved_);
        termios raw = saved_;
        // ISIG stays set, so Ctrl+C still raises its signal instead of arriving as a byte.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        // A read blocks until one byte is there, then returns with what has arrived.
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    ~RawTerminal() { ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_); }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    termios saved_{};
};

}  // namespace

int Contrast(const std::vector<std::string>& args) {
    if (!args.empty()) Refuse("contrast", args.front());
    if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) {
        std::cerr << "lcdtool: contrast needs a terminal: its keys step the contrast while the display shows it\n";
        return 2;
    }
    const devices::PortChoice choice = SendingChoice();
    setup::TakeContrastSettings();
    const Setting started{LcdVop, LcdBias, 0};
    const server::StopSignals stops;  // Ctrl+C puts back what it started with, and the terminal
    SendPort port(choice);
    LcdLinesLow();
    LcdInit();
    ChangedFrameSender().Send(TestPattern());
    port.Flush();

    // Declared after the port and the stop signals, so it is destroyed first and the terminal is
    // restored while signals are still caught.
    const RawTerminal terminal;
    std::cout << "Up/Down: Vop (PageUp/PageDown by 8)  Left/Right: bias  t/T: temperature coefficient\n"
                 "Enter: print the settings  Escape: put back LCD_VOP and LCD_BIAS as they were\n"
              << StatusOf(started) << std::flush;
    Setting shown = started;
    bool accepted = false;
    while (stops.Received() == 0) {
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {stops.Descriptor(), POLLIN, 0}};
        // A poll that fails, as when a signal interrupts it, goes back to the loop's test, which
        // sees a stop that was received.
        if (::poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN) != 0) continue;
        char bytes[64];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) break;  // the end of the input: as Escape
        std::string_view left(bytes, static_cast<std::size_t>(n));
        bool done = false;
        // One read can hold several keys, as when an arrow is held down: six bytes may be two Ups,
        // each stepped and sent in turn. Whatever follows Enter or Escape in the same read is
        // dropped.
        while (!left.empty() && !done) {
            const ReadKey read = NextContrastKey(left);
            left.remove_prefix(std::min(read.length, left.size()));
            if (read.key == ContrastKey::Enter) accepted = done = true;
            if (read.key == ContrastKey::Escape) done = true;
            const Setting next = Stepped(shown, read.key);
            if (!done && next != shown) {
                shown = next;
                Send(shown);
                port.Flush();
                // Back to the line's start, then erase to its end, so a shorter text leaves
                // nothing of the longer one behind.
                std::cout << "\r\x1b[K" << StatusOf(shown) << std::flush;
            }
        }
        if (done) break;
    }
    std::cout << '\n';
    if (accepted) {
        // Back to decimal before the bias, as the hex flag would stay set: Vop 63 prints as 0x3F.
        std::cout << "LCD_VOP=0x" << std::hex << std::uppercase << shown.vop << std::dec << " LCD_BIAS=" << shown.bias
                  << '\n';
        if (shown.temperature != 0) {
            std::cout << "# temperature coefficient " << shown.temperature
                      << ": no setting takes it; the start-up leaves 0\n";
        }
    } else if (shown != started) {
        Send(started);
    }
    return port.Finish() ? 0 : 1;
}

}  // namespace lcdtool
