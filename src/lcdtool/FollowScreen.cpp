#include "lcdtool/FollowScreen.h"

#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <span>

#include "lcdtool/TraceReader.h"
#include "runtime/Sleep.h"

namespace lcdtool {
namespace {

// How often a trace that has not grown is looked at again.
constexpr unsigned FollowMilliseconds = 125;

const char* HalfBlock(bool top, bool bottom) {
    if (top && bottom) return "\u2588";
    if (top) return "\u2580";
    if (bottom) return "\u2584";
    return " ";
}

}  // namespace

std::string HalfBlockText(const emulator::Pcd8544& display) {
    std::string text;
    for (int y = 0; y < emulator::Pcd8544::Rows; y += 2) {
        for (int x = 0; x < emulator::Pcd8544::Columns; ++x) {
            text += HalfBlock(display.PixelDark(x, y), display.PixelDark(x, y + 1));
        }
        text += '\n';
    }
    return text;
}

void FollowTrace(const std::string& trace) {
    TraceReader reader(trace);
    emulator::Pcd8544 display;
    // A last 0x00 may be the exit's write, which would blank the display: held back until another byte
    // follows it, as show holds it back at the end of a trace.
    std::optional<std::uint8_t> held;
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    std::uint64_t drawn = ~std::uint64_t{0};
    for (;;) {
        bool grew = false;
        for (std::span<const std::uint8_t> piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
            grew = true;
            if (held) display.Feed(*held);
            display.Feed(piece.data(), piece.size() - 1);
            held = piece.back();
            if (*held != 0x00) {
                display.Feed(*held);
                held.reset();
            }
        }
        if (display.Changes() != drawn) {
            // On a terminal each picture takes the place of the last; into a pipe they follow each other.
            std::cout << (terminal ? "\x1b[H\x1b[2J" : "") << HalfBlockText(display) << (terminal ? "" : "\n")
                      << std::flush;
            drawn = display.Changes();
        }
        if (!grew) runtime::Sleep(FollowMilliseconds);
    }
}

}  // namespace lcdtool
