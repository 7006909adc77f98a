// PNG files made to be slow, straight through the PNG reader at the preview's 168 x 96: pictures one
// pixel wide and very tall, whose cost is libpng's and zlib's fixed time per row, and the widest rows
// of 16-bit RGBA, 8 bytes a pixel to inflate; beside them an RGB photo of 100 megapixels, the rate the
// limits are measured against. The files beyond what a PNG's image data may inflate to are refused
// from their header: their benchmark is the time of that refusal. Each file is made in memory the first
// time its benchmark runs (the photo takes a quarter of a minute).
//
// The tall and wide files hold rows of zeros, which deflate packs about a thousand to one, as an
// attacker's file does: a zlib stream of one segment of zeros, flushed so that it stands on its own,
// repeated as often as the picture needs.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "PhotoFiles.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/png/PngReader.h"

namespace {

std::string Uint32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 8 & 0xFF),
            static_cast<char>(value & 0xFF)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return Uint32(static_cast<std::uint32_t>(data.size())) + typed + Uint32(static_cast<std::uint32_t>(crc));
}

// `count` zeros as raw deflate blocks that end on a full flush: they refer to nothing before them.
std::string DeflatedZeros(std::uint64_t count) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
    const std::string zeros(static_cast<std::size_t>(count), '\0');
    std::string out(deflateBound(&z, static_cast<uLong>(count)) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(count);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// A zlib stream of `count` zeros.
std::string ZlibZeros(std::uint64_t count) {
    constexpr std::uint64_t Segment = std::uint64_t{1} << 24;
    const std::string segment = DeflatedZeros(Segment);
    std::string stream = "\x78\xDA";
    for (std::uint64_t i = 0; i < count / Segment; ++i) stream += segment;
    if (count % Segment != 0) stream += DeflatedZeros(count % Segment);
    stream += std::string("\x03\x00", 2);  // an empty last block
    // Adler-32 of zeros: its sum of bytes stays 1, its sum of sums grows by 1 a byte.
    return stream + Uint32(static_cast<std::uint32_t>(count % 65521) << 16 | 1);
}

// A picture of rows of zeros (filter byte and samples): black, and transparent where it has alpha.
std::string ZeroPng(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType) {
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::uint64_t rowBytes = (std::uint64_t{width} * static_cast<std::uint64_t>(channels * bitDepth) + 7) / 8;
    const std::string header = Uint32(width) + Uint32(height) + static_cast<char>(bitDepth) +
                               static_cast<char>(colourType) + std::string(3, '\0');
    const std::string data = ZlibZeros((rowBytes + 1) * height);
    std::string file = std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header);
    constexpr std::size_t IdatSize = std::size_t{1} << 20;
    for (std::size_t at = 0; at < data.size(); at += IdatSize) file += Chunk("IDAT", data.substr(at, IdatSize));
    return file + Chunk("IEND", "");
}

std::string Photo(int width, int height) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("hostile-png-bench-" + std::to_string(getpid()) + ".png")).string();
    testing_support::WritePng(path, testing_support::PhotoContent::Scene(width, height));
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    return bytes;
}

// Each file once, kept for every repetition.
const std::string& File(const std::string& name, std::string (*make)()) {
    static std::map<std::string, std::string> files;
    auto found = files.find(name);
    if (found == files.end()) found = files.emplace(name, make()).first;
    return found->second;
}

// Reads the file as the loader does; the counter "refused" is 1 when it is too large.
void ReadThrough(benchmark::State& state, const std::string& bytes) {
    bool refused = false;
    for (auto _ : state) {
        std::istringstream in(bytes);
        try {
            benchmark::DoNotOptimize(decoders::ReadPngStretched(in, bytes.size(), 168, 96, decoders::MaxPicturePixels));
        } catch (const decoders::PictureTooLarge&) {
            refused = true;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}

#define HOSTILE_PNG(name, make)                                                                  \
    void BM_HostilePng_##name(benchmark::State& state) { ReadThrough(state, File(#name, make)); } \
    BENCHMARK(BM_HostilePng_##name)->Name("BM_HostilePng/" #name)

// Beyond the bound: refused from IHDR.
HOSTILE_PNG(gray8_1x1073741824, [] { return ZeroPng(1, 1u << 30, 8, 0); })->Unit(benchmark::kMicrosecond);
HOSTILE_PNG(rgba16_262144x4096, [] { return ZeroPng(262144, 4096, 16, 6); })->Unit(benchmark::kMicrosecond);
// Within it: a million rows one pixel wide, the tallest such picture taken, the most rows of the
// widest 16-bit RGBA taken.
HOSTILE_PNG(gray8_1x1048576, [] { return ZeroPng(1, 1u << 20, 8, 0); })->Unit(benchmark::kMillisecond);
HOSTILE_PNG(gray8_1x98689505, [] { return ZeroPng(1, 98689505, 8, 0); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
HOSTILE_PNG(rgba16_262144x1599, [] { return ZeroPng(262144, 1599, 16, 6); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The reference: an RGB photo of 100 megapixels.
HOSTILE_PNG(photo_rgb8_10000x10000, [] { return Photo(10000, 10000); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
