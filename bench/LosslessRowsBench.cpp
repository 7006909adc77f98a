// The photo is encoded once, in memory, by libwebp's encoder at cwebp's default lossless level (-z 6),
// the first time either benchmark runs; both then decode the same bytes from memory.

#include "LosslessRowsBench.h"

#include <benchmark/benchmark.h>

#include <webp/decode.h>
#include <webp/encode.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhotoFiles.h"
#include "decoders/PictureFileError.h"
#include "decoders/webp/lossless/LosslessRows.h"

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;

// A volatile store is a side effect the compiler must keep, so the read of each row cannot be
// optimised away.
volatile std::uint8_t Sink;  // a byte of each row, so that the rows are made

// `file` is the whole container, which libwebp decodes; `stream` is a copy of the payload alone,
// which LosslessRows takes.
struct LosslessPhoto {
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> stream;  // the VP8L chunk's payload
};

// The static is filled on the first call and shared from then on. Both benchmarks call this before
// their timed loops, so the encoding is in neither figure.
const LosslessPhoto& Photo() {
    static const LosslessPhoto photo = [] {
        const auto content = testing_support::PhotoContent::Scene(Width, Height);
        WebPPicture picture;
        WebPConfig config;
        if (!WebPPictureInit(&picture) || !WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 6)) {
            throw std::runtime_error("libwebp's encoder is unusable");
        }
        // Makes the import below fill the ARGB plane that lossless coding works on, instead of
        // converting the colours to YUV. The import also needs the width and height set
        // beforehand.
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
        // The picture and the writer are released before `encoded` is tested, so that the throw
        // below leaks neither. The copy into `result.file` has to come before the clear, which
        // frees the writer's memory.
        WebPPictureFree(&picture);
        LosslessPhoto result;
        result.file.assign(writer.mem, writer.mem + writer.size);
        WebPMemoryWriterClear(&writer);
        // A simple file: the RIFF header, then the VP8L chunk's header and payload.
        if (!encoded || result.file.size() < 21 || std::string(result.file.begin() + 12, result.file.begin() + 16) != "VP8L") {
            throw std::runtime_error("libwebp did not encode the photo as a simple lossless file");
        }
        // The chunk's size is little-endian: the bytes 0x10 0x27 0 0 give 0x2710, that is 10000.
        // The top byte is cast to unsigned first, because shifting a value of 0x80 or more by 24
        // does not fit an int.
        const std::uint32_t size = result.file[16] | result.file[17] << 8 | result.file[18] << 16 |
                                   static_cast<std::uint32_t>(result.file[19]) << 24;
        // The payload starts after 12 bytes of RIFF header, 4 of tag and 4 of size.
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
            // The decoder is built inside the timed loop, so its set-up counts as part of the
            // decode.
            decoders::webp::LosslessRows rows(photo.stream.data(), photo.stream.size());
            while (const std::uint8_t* row = rows.NextRow()) Sink = row[0];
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

namespace {

// On Linux ru_maxrss is in KiB and is a high-water mark that does not fall, so a difference of two
// calls shows just the growth beyond the earlier peak.
long PeakKibibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int DecodeLosslessFile(const char* path) {
    const int fd = open(path, O_RDONLY);
    struct stat status {};
    // 21 bytes are the 20 of headers and one of payload; the minimum also keeps `fileSize - 20`
    // below from wrapping around.
    if (fd < 0 || fstat(fd, &status) != 0 || status.st_size < 21) {
        std::fprintf(stderr, "Project1Bench: cannot read %s\n", path);
        return 1;
    }
    const auto fileSize = static_cast<std::size_t>(status.st_size);
    void* mapped = mmap(nullptr, fileSize, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) return 1;
    auto* file = static_cast<std::uint8_t*>(mapped);
    std::uint32_t size = 0;
    std::memcpy(&size, file + 16, 4);
    if (std::memcmp(file + 12, "VP8L", 4) != 0 || size > fileSize - 20) {
        std::fprintf(stderr, "Project1Bench: %s is no simple lossless WebP file\n", path);
        return 1;
    }
    const long before = PeakKibibytes();
    const auto start = std::chrono::steady_clock::now();
    std::size_t held = 0;
    std::size_t given = 0;  // bytes of the file given back, from its start
    try {
        decoders::webp::LosslessRows rows(file + 20, size);
        while (const std::uint8_t* row = rows.NextRow()) {
            Sink = row[0];
            held = std::max(held, rows.HeldBytes());
            // Rounded down to a 4096-byte page, so the page still being read stays. With 1050000
            // bytes read, 1050020 becomes 1048576, which just reaches the first step of 1 MiB;
            // giving back in such steps spares a system call for every row.
            const std::size_t read = (20 + rows.BytesRead()) & ~std::size_t{4095};
            if (read >= given + (1U << 20)) {
                madvise(file + given, read - given, MADV_DONTNEED);
                given = read;
            }
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %d x %d, %zu bytes: decoded in %.0f ms, the decoder held at most %zu bytes, "
                    "peak memory %ld KiB over the start's %ld KiB\n",
                    path, rows.Width(), rows.Height(), fileSize, ms, held, PeakKibibytes() - before, before);
    } catch (const decoders::InvalidPicture&) {
        std::fprintf(stderr, "Project1Bench: %s is damaged\n", path);
        return 1;
    }
    // The decoder reads straight from the mapping, so the unmapping has to wait until `rows` has
    // gone out of scope with the try block.
    munmap(mapped, fileSize);
    return 0;
}
