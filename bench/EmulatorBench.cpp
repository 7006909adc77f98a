// The emulator decodes port bytes far faster than any port can write them, so the simulator never lags.

#include <benchmark/benchmark.h>

#include <vector>

#include "FrameStream.h"
#include "emulator/model/Pcd8544.h"

static void BM_EmulatorDecode(benchmark::State& state) {
    const std::vector<std::uint8_t>& stream = FrameTransferStream();
    emulator::Pcd8544 display;
    for (auto _ : state) {
        display.Feed(stream.data(), stream.size());
        benchmark::DoNotOptimize(display.Ram().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.counters["bytes_per_frame"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_EmulatorDecode);
