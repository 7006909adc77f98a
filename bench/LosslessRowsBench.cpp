// The photo is encoded once, in memory, by libwebp's encoder at cwebp's default lossless level (-z 6),
// the first time either benchmark runs; both then decode the same bytes from memory.

#include "LosslessRowsBench.h"

#include <benchmark/benchmark.h>

#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "PhotoFiles.h"
#include "decoders/webp/lossless/LosslessRows.h"

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;

struct LosslessPhoto {
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> stream;  // the VP8L chunk's payload
};

const LosslessPhoto& Photo() {
    static const LosslessPhoto photo = [] {
        const auto content = testing_support::PhotoContent::Scene(Width, Height);
        WebPPicture picture;
        WebPConfig config;
        if (!WebPPictureInit(&picture) || !WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 6)) {
            throw std::runtime_error("libwebp's encoder is unusable");
        }
        picture.use_argb = 1;
        picture.width = Width;
        picture.height = Height;
        const std::size_t stride = std::size_t{Width} * 3;
        std::vector<std::uint8_t> pixels(stride * Height);
        for (int y = 0; y < Height; ++y) content.Row(y, false, pixels.data() + static_cast<std::size_t>(y) * stride);
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        const bool encoded = WebPPictureImportRGB(&picture, pixels.data(), static_cast<int>(stride)) &&
                             WebPEncode(&config, &picture);
        WebPPictureFree(&picture);
        LosslessPhoto result;
        result.file.assign(writer.mem, writer.mem + writer.size);
        WebPMemoryWriterClear(&writer);
        // A simple file: the RIFF header, then the VP8L chunk's header and payload.
        if (!encoded || result.file.size() < 21 || std::string(result.file.begin() + 12, result.file.begin() + 16) != "VP8L") {
            throw std::runtime_error("libwebp did not encode the photo as a simple lossless file");
        }
        const std::uint32_t size = result.file[16] | result.file[17] << 8 | result.file[18] << 16 |
                                   static_cast<std::uint32_t>(result.file[19]) << 24;
        result.stream.assign(result.file.begin() + 20, result.file.begin() + 20 + size);
        return result;
    }();
    return photo;
}

}  // namespace

std::string LosslessRowsBenchmarkName() { return "BM_LosslessRows/4000x3000"; }
std::string LosslessFullDecodeBenchmarkName() { return "BM_WebpLosslessFullDecode/4000x3000"; }

void RegisterLosslessRowsBenchmarks() {
    benchmark::RegisterBenchmark(LosslessRowsBenchmarkName().c_str(), [](benchmark::State& state) {
        const LosslessPhoto& photo = Photo();
        for (auto _ : state) {
            decoders::webp::LosslessRows rows(photo.stream.data(), photo.stream.size());
            std::uint32_t sum = 0;
            while (const std::uint8_t* row = rows.NextRow()) sum += row[0];
            benchmark::DoNotOptimize(sum);
        }
        state.counters["bytes"] = static_cast<double>(photo.file.size());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(LosslessFullDecodeBenchmarkName().c_str(), [](benchmark::State& state) {
        const LosslessPhoto& photo = Photo();
        // Touched once, outside the timed loop, as the other full decodes' buffers.
        std::vector<std::uint8_t> pixels(std::size_t{4} * Width * Height, 1);
        for (auto _ : state) {
            if (WebPDecodeRGBAInto(photo.file.data(), photo.file.size(), pixels.data(), pixels.size(), Width * 4) ==
                nullptr) {
                state.SkipWithError("libwebp cannot decode the photo");
                break;
            }
            benchmark::DoNotOptimize(pixels.data());
        }
    })->Unit(benchmark::kMillisecond);
}
