/*
 * Generates two LZW-compressed RGB test pictures on disk and times three ways of reading each: the
 * project's stretching reader, Qt's image reader, and a plain libtiff decode of the strips as a
 * yardstick. Registration does the slow writing up front, so no measured loop includes it. The
 * benchmark bodies run after the registering function has returned and reach the paths through its
 * static list. Each iteration opens its file anew, so opening and header parsing count in all
 * three timings.
 */
#include "TiffBench.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <tiffio.h>

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "decoders/PictureLimits.h"
#include "decoders/tiff/TiffReader.h"

namespace {

// A smooth photo-like gradient with some texture, so that LZW neither wins nor loses by much.
void WriteTiff(const std::string& path, std::uint32_t width, std::uint32_t height) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // The predictor tag belongs to the LZW codec, so libtiff accepts it only once the compression
    // is set. The value 2 stores differences between neighbouring pixels.
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, 2);
    // Must follow the size, sample and planar tags, because the default is worked out from the
    // bytes in a row.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Runs from 0 to 254: at width 10000 the last column gives 9999 * 255 / 10000 = 254.
            row[3 * x] = static_cast<std::uint8_t>(x * 255 / width);
            row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / height);
            row[3 * x + 2] = static_cast<std::uint8_t>((x ^ y) & 0x3F);
        }
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    TIFFClose(tiff);
}

struct TiffPicture {
    std::string path;
    std::string name;  // "<w>x<h>"
};

void FullDecode(const std::string& path) {
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    // One buffer of a full strip's size serves every strip, so the whole picture is never held in
    // memory.
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(TIFFStripSize(tiff)));
    for (tstrip_t s = 0; s < TIFFNumberOfStrips(tiff); ++s) {
        TIFFReadEncodedStrip(tiff, s, strip.data(), static_cast<tmsize_t>(strip.size()));
        benchmark::DoNotOptimize(strip.data());
    }
    TIFFClose(tiff);
}

}  // namespace

void RegisterTiffBenchmarks() {
    static std::filesystem::path folder;
    static std::vector<TiffPicture> pictures;
    char pattern[] = "/tmp/lcdbench-tiff-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    folder = pattern;
    // The handler captures nothing and can reach the folder only because it is static. Registered
    // after the folder's construction, it runs before its destruction.
    std::atexit([] { std::filesystem::remove_all(folder); });
    for (auto [width, height] : {std::pair<std::uint32_t, std::uint32_t>{2400, 1600}, {10000, 10000}}) {
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        const std::string path = (folder / (name + ".tif")).string();
        WriteTiff(path, width, height);
        pictures.push_back({path, name});
    }
    // A separate loop, since the lambdas keep references to the elements: another push_back could
    // move them.
    for (const TiffPicture& picture : pictures) {
        for (auto sampling : {decoders::StretchSampling::Nearest, decoders::StretchSampling::Area}) {
            const std::string name = "BM_TiffOwn/" + picture.name +
                                     (sampling == decoders::StretchSampling::Area ? "/area" : "/nearest");
            benchmark::RegisterBenchmark(name.c_str(), [&picture, sampling](benchmark::State& state) {
                for (auto _ : state) {
                    std::ifstream in(picture.path, std::ios::binary);
                    benchmark::DoNotOptimize(decoders::ReadTiffStretched(in, std::filesystem::file_size(picture.path), 168,
                                                                         96, decoders::MaxPicturePixels, sampling));
                }
            })->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("BM_TiffQtLoad/" + picture.name).c_str(), [&picture](benchmark::State& state) {
            for (auto _ : state) {
                QImageReader reader(QString::fromStdString(picture.path));
                reader.setAllocationLimit(0);  // 400 MB for the largest: beyond Qt's default 256 MB
                const QImage image = reader.read();
                if (image.isNull()) {
                    // SkipWithError does not leave the loop itself, hence the break. Without a
                    // TIFF plugin Qt ends here, reported as an error instead of a very short time.
                    state.SkipWithError(("Qt cannot read the TIFF: " + reader.errorString().toStdString()).c_str());
                    break;
                }
                benchmark::DoNotOptimize(image.constBits());
            }
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_TiffFullDecode/" + picture.name).c_str(), [&picture](benchmark::State& state) {
            for (auto _ : state) FullDecode(picture.path);
        })->Unit(benchmark::kMillisecond);
    }
}
