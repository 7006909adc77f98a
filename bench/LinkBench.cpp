// The display link's own cost: a frame transfer against a bare loop that writes the same bytes into the
// same device, and one typed key. A real port takes about a microsecond per write, so the figures that
// matter are the nanoseconds per port write on top of the device itself.

#include <benchmark/benchmark.h>

#include <vector>

#include "CountingPort.h"
#include "FrameStream.h"
#include "display/PortLines.h"
#include "picture/FrameTransfer.h"
#include "text/TextCursor.h"

namespace {

void ReportWrites(benchmark::State& state, const CountingPort& port) {
    state.SetItemsProcessed(static_cast<std::int64_t>(port.writes));
    state.counters["writes_per_iteration"] =
        benchmark::Counter(static_cast<double>(port.writes), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(port.fold);
}

void BM_LinkFrame(benchmark::State& state) {
    CountingPort port;
    InstalledPort installed(port);
    const ResultPixels& picture = FramePicture();
    for (auto _ : state) {
        PortImage = 0xF8;
        LcdSendFrame(picture);
    }
    ReportWrites(state, port);
}
BENCHMARK(BM_LinkFrame);

void BM_LinkBareLoop(benchmark::State& state) {
    const std::vector<std::uint8_t>& stream = FrameTransferStream();
    CountingPort port;
    InstalledPort installed(port);
    for (auto _ : state) {
        for (const std::uint8_t byte : stream) PortOut(byte);
    }
    ReportWrites(state, port);
}
BENCHMARK(BM_LinkBareLoop);

// One key each iteration, through the cursor and the font, over the printable codes. The cursor goes
// through all six lines with their line breaks; it is put back to the top-left corner before the key
// that would clear the display, because a clear is a frame's worth of writes and no part of a key.
void BM_TypingKey(benchmark::State& state) {
    CountingPort port;
    InstalledPort installed(port);
    PortImage = 0xF8;
    TextColumn = 0;
    TextLine = 0;
    std::uint8_t key = 32;
    for (auto _ : state) {
        if (TextLine == TextLines - 1 && TextColumn == TextCellsPerLine) TextColumn = TextLine = 0;
        TextPutKey(key);
        key = key == 127 ? 32 : static_cast<std::uint8_t>(key + 1);
    }
    ReportWrites(state, port);
}
BENCHMARK(BM_TypingKey);

}  // namespace
