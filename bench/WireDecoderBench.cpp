// lcdtool decode on the densest faults a wire can carry (SDIN rising with every rising edge of SCLK, a
// fault line every second write): the lines per second it hands out, each built as decode prints it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/wire/WireDecoder.h"

static void BM_WireDecoderDenseFaults(benchmark::State& state) {
    std::vector<std::uint8_t> writes;
    for (int i = 0; i < 1 << 16; ++i) writes.insert(writes.end(), {0xF0, 0xF3});
    emulator::WireDecoder decoder;
    decoder.Feed(0x00);  // a reset pulse first, as every start-up has one
    std::int64_t lines = 0;
    for (auto _ : state) {
        for (std::uint8_t write : writes) {
            decoder.Feed(write);
            for (const emulator::WireEntry& entry : decoder.Finished()) {
                std::string line = emulator::WireDecoder::Line(entry);
                benchmark::DoNotOptimize(line.data());
                ++lines;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writes.size()));
    state.counters["lines_per_second"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WireDecoderDenseFaults);
