// The changed-frame sender's port writes, against the 27 918 of the window's frame transfer (clear and
// 504 bytes each framed alone): a whole frame, as the first one or after Forget, and a clock's seconds
// ticking on a text screen, one 6 x 8 cell changing to the next digit. Counters: `writes` per frame
// (the mean), `share` of 27 918, and for the clock `most_writes`, the dearest of its ten ticks. The time
// is the program's own work; the wire takes about a microsecond per write on top.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>

#include "CountingPort.h"
#include "FrameStream.h"
#include "display/ChangedFrames.h"
#include "display/PortLines.h"
#include "picture/ResultFrame.h"
#include "text/GlyphTable.h"

namespace {

constexpr double WindowFrameWrites = 27918;

void ReportWrites(benchmark::State& state, const CountingPort& port) {
    const auto writes = static_cast<double>(port.writes);
    state.SetItemsProcessed(static_cast<std::int64_t>(port.writes));
    state.counters["writes"] = benchmark::Counter(writes, benchmark::Counter::kAvgIterations);
    state.counters["share"] = benchmark::Counter(writes / WindowFrameWrites, benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(port.fold);
}

// Target: at most a third of the window's frame, 9 306 writes.
void BM_ChangedFrameWhole(benchmark::State& state) {
    CountingPort port;
    InstalledPort installed(port);
    const LcdFrame frame = ResultFrame(FramePicture());
    ChangedFrameSender sender;
    PortImage = 0xF9;
    for (auto _ : state) {
        sender.Forget();
        sender.Send(frame);
    }
    ReportWrites(state, port);
}
BENCHMARK(BM_ChangedFrameWhole);

// `text` in the cells of line `line`, from its first cell, as the font draws them.
void DrawLine(LcdFrame& frame, int line, const std::string& text) {
    for (std::size_t cell = 0; cell < text.size(); ++cell) {
        const auto code = static_cast<std::uint8_t>(text[cell]);
        const int at = line * LcdColumns + static_cast<int>(cell) * CellWidth;
        for (int c = 0; c < GlyphWidth; ++c) frame[at + c] = GlyphTable[code - GlyphFirstCode][c];
        frame[at + GlyphWidth] = 0x00;
    }
}

// A status screen with a clock, once for each last digit of its seconds.
std::array<LcdFrame, 10> ClockScreens() {
    std::array<LcdFrame, 10> screens{};
    for (int second = 0; second < 10; ++second) {
        LcdFrame& frame = screens[second];
        DrawLine(frame, 0, "  Project1    ");
        DrawLine(frame, 1, "  12:34:5" + std::to_string(second) + "    ");
        DrawLine(frame, 2, "Load 0.42 0.37");
        DrawLine(frame, 3, "Mem  61% used ");
        DrawLine(frame, 4, "eth0 up  1 Gb ");
        DrawLine(frame, 5, "Disk 23% free ");
    }
    return screens;
}

// Target: under 2 % of the window's frame, 558 writes, for every tick.
void BM_ChangedFrameClockTick(benchmark::State& state) {
    CountingPort port;
    InstalledPort installed(port);
    const std::array<LcdFrame, 10> screens = ClockScreens();
    ChangedFrameSender sender;
    PortImage = 0xF9;
    sender.Send(screens[9]);
    port.writes = 0;
    int second = 0;
    int most = 0;
    for (auto _ : state) {
        most = std::max(most, sender.Send(screens[second]));
        second = second == 9 ? 0 : second + 1;
    }
    ReportWrites(state, port);
    state.counters["most_writes"] = most;
}
BENCHMARK(BM_ChangedFrameClockTick);

}  // namespace
