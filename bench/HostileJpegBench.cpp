// JPEG files made to keep a decoder busy far beyond what their picture costs: headers of a large
// picture followed by thousands of scans without data, ten bytes each, and files of tens of thousands
// of empty APP1 segments. Each is read as "Bild laden" reads it, into the preview's 168 x 96; the label
// says how it ended (loaded, or the reader's refusal). A sound progressive photo of the same kind is
// measured beside them for scale.

#include <benchmark/benchmark.h>

#include <exception>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "JpegFiles.h"
#include "decoders/PictureLimits.h"
#include "decoders/jpeg/JpegReader.h"

namespace {

using testing_support::ScanCoding;

// The largest picture of several scans that the reader takes, of each coding: 16384 x 16384 gray is
// 512 MB of coefficients, as is 13376 x 13376 in 4:2:0.
const std::string& EmptyScans(ScanCoding coding, int scans) {
    static std::map<std::pair<ScanCoding, int>, std::string> files;
    auto [at, added] = files.try_emplace({coding, scans});
    if (added) {
        const int side = coding == ScanCoding::Baseline ? 13376 : 16384;
        at->second = testing_support::JpegOfEmptyScans(coding, side, side, scans);
    }
    return at->second;
}

const std::string& ManyApp1(int segments) {
    static std::map<int, std::string> files;
    auto [at, added] = files.try_emplace(segments);
    if (added) {
        testing_support::JpegLayout layout;
        layout.width = 64;
        layout.height = 48;
        const std::string picture = testing_support::JpegFile(layout, [](int x, int y) { return static_cast<std::uint32_t>(x * 4 | y * 5 << 8); });
        at->second = testing_support::WithApp1Segments(picture, "", segments);
    }
    return at->second;
}

const std::string& SoundProgressive() {
    static const std::string file = [] {
        testing_support::JpegLayout layout;
        layout.width = 4000;
        layout.height = 3000;
        layout.progressive = true;
        return testing_support::JpegFile(layout, [](int x, int y) {
            const auto grain = static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u) >> 28;
            return static_cast<std::uint32_t>(x / 16 + grain) | static_cast<std::uint32_t>(y / 12 + grain) << 8 | 0x400000;
        });
    }();
    return file;
}

void Decode(benchmark::State& state, const std::string& file) {
    std::string outcome = "loaded";
    for (auto _ : state) {
        std::istringstream in(file);
        try {
            benchmark::DoNotOptimize(decoders::ReadJpegStretched(in, file.size(), 168, 96, decoders::MaxPicturePixels));
        } catch (const std::exception& error) {
            outcome = error.what();
        }
    }
    state.SetLabel(outcome + ", " + std::to_string(file.size()) + " bytes");
}

void BM_HostileJpeg_EmptyScans(benchmark::State& state, ScanCoding coding, int scans) {
    Decode(state, EmptyScans(coding, scans));
}
void BM_HostileJpeg_App1Segments(benchmark::State& state, int segments) { Decode(state, ManyApp1(segments)); }
void BM_HostileJpeg_SoundProgressive(benchmark::State& state) { Decode(state, SoundProgressive()); }

}  // namespace

BENCHMARK_CAPTURE(BM_HostileJpeg_EmptyScans, progressive_800, ScanCoding::Progressive, 800)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileJpeg_EmptyScans, progressive_2000, ScanCoding::Progressive, 2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileJpeg_EmptyScans, arithmetic_800, ScanCoding::ArithmeticProgressive, 800)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileJpeg_EmptyScans, baseline_800, ScanCoding::Baseline, 800)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileJpeg_EmptyScans, baseline_2000, ScanCoding::Baseline, 2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileJpeg_App1Segments, app1_80000, 80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileJpeg_SoundProgressive)->Unit(benchmark::kMillisecond);
