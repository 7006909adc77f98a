/*
 * Registers one timed preview load for each pair of picture and sampling, so that the cost of the
 * two samplings can be compared on the same file. The closures run later: they copy the sampling
 * but keep only a pointer to the picture. A load that throws ends its own benchmark with the
 * error's text.
 */
#include "SamplingBench.h"

#include <benchmark/benchmark.h>

#include <exception>

#include "preview/Preview.h"
#include "preview/qt/QtFormats.h"

// Registration uses this name too, so a caller can build the same name to refer to a benchmark.
std::string SamplingBenchmarkName(decoders::StretchSampling sampling, const BenchPicture& picture) {
    return std::string("BM_SampleLoad/") + (sampling == decoders::StretchSampling::Area ? "area/" : "nearest/") +
           picture.Name();
}

void RegisterSamplingBenchmarks(const std::vector<const BenchPicture*>& pictures) {
    for (const BenchPicture* picture : pictures) {
        for (const auto sampling : {decoders::StretchSampling::Nearest, decoders::StretchSampling::Area}) {
            benchmark::RegisterBenchmark(SamplingBenchmarkName(sampling, *picture).c_str(),
                                         [picture, sampling](benchmark::State& state) {
                for (auto _ : state) {
                    try {
                        benchmark::DoNotOptimize(
                            preview::LoadPreview(picture->path, picture->path, preview::QtImageFormats(), sampling));
                    } catch (const std::exception& error) {
                        state.SkipWithError(error.what());
                        break;
                    }
                }
            })->Unit(benchmark::kMillisecond);
        }
    }
}
