// Project1Bench: the benchmarks of the software's own cost, run on the offscreen platform with the main
// window as the program builds it, and a port device that only counts writes.
//
//   Project1Bench [benchmark flags]           runs the benchmarks, then prints the ratios with targets
//   Project1Bench --write-picture [bmp|jpeg|png|webp] WxH FILE
//                                             writes a bench picture (for measuring memory from outside;
//                                             a bitmap when no kind is given)
//   Project1Bench --load-only MODE FILE       builds the window, then: MODE program: loads FILE as "Bild
//                                             laden" does and converts it; MODE qt: Qt's bare load of
//                                             FILE; MODE none: nothing. For /usr/bin/time -v.
//   Project1Bench --lossless-rows FILE        our own lossless decoder on a simple lossless WebP file:
//                                             its time and what it holds (LosslessRowsBench.h)

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchPictures.h"
#include "CountingPort.h"
#include "FullDecodeBench.h"
#include "LosslessRowsBench.h"
#include "PictureBench.h"
#include "RatioReporter.h"
#include "SamplingBench.h"
#include "TiffBench.h"
#include "Unit1.h"

namespace {

int Usage() {
    std::fputs("usage: Project1Bench [benchmark flags]\n"
               "       Project1Bench --write-picture [bmp|jpeg|png|webp] WxH FILE\n"
               "       Project1Bench --load-only program|qt|none FILE\n"
               "       Project1Bench --lossless-rows FILE\n",
               stderr);
    return 2;
}

int WritePicture(const char* kindName, const char* size, const char* path) {
    PictureKind kind = PictureKind::Bitmap;
    int width = 0, height = 0;
    if (!KindNamed(kindName, kind) || std::sscanf(size, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        return Usage();
    }
    try {
        WriteBenchPicture(kind, path, width, height);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Project1Bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

int LoadOnly(TForm1& form, const char* mode, const char* path) {
    if (std::strcmp(mode, "program") == 0) {
        LoadLikeTheProgram(form, path);
    } else if (std::strcmp(mode, "qt") == 0) {
        LoadWithQtOnly(path);
    } else if (std::strcmp(mode, "none") != 0) {
        return Usage();
    }
    return 0;
}

int RunBenchmarks(int argc, char* argv[], TForm1& form) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    // Bitmaps of three sizes, and photos of a 12-megapixel camera, against Qt's load of the same files;
    // the photos of about 100 megapixels, beyond what Qt takes, against the library's own full decode.
    BenchPictureFolder folder;
    std::vector<const BenchPicture*> compared;
    for (auto [width, height] : {std::pair{168, 96}, {1920, 1080}, {6000, 4000}}) {
        compared.push_back(&folder.Add(PictureKind::Bitmap, width, height));
    }
    const BenchPicture& largestBitmap = *compared.back();
    const BenchPicture& jpeg = folder.Add(PictureKind::Jpeg, 4000, 3000);
    const BenchPicture& png = folder.Add(PictureKind::Png, 4000, 3000);
    const BenchPicture& webp = folder.Add(PictureKind::Webp, 4000, 3000);
    compared.insert(compared.end(), {&jpeg, &png, &webp});
    const BenchPicture& largeJpeg = folder.Add(PictureKind::Jpeg, 12000, 9000);
    const BenchPicture& largePng = folder.Add(PictureKind::Png, 10000, 10000);
    const BenchPicture& largeWebp = folder.Add(PictureKind::Webp, 10000, 10000);
    RegisterPictureBenchmarks(form, compared, {&largeJpeg, &largePng, &largeWebp});
    RegisterFullDecodeBenchmark(largeJpeg);
    RegisterFullDecodeBenchmark(largePng);
    RegisterFullDecodeBenchmark(webp);
    RegisterFullDecodeBenchmark(largeWebp);
    RegisterLosslessRowsBenchmarks();
    // lcdtool's two samplings of the 12-megapixel photos and the largest bitmap.
    RegisterSamplingBenchmarks({&largestBitmap, &jpeg, &png});
    RegisterTiffBenchmarks();

    std::vector<BenchRatio> ratios = {{"BM_LinkFrame", "BM_LinkBareLoop", 1.10}};
    // The display server draws a tick's frame in less time than the link takes to send it.
    ratios.push_back({"BM_ServerRenderTick", "BM_LinkFrame", 0.5});
    for (const BenchPicture* picture : compared) {
        if (picture->kind == PictureKind::Bitmap) {
            ratios.push_back({"BM_Picture/" + picture->Name(), "BM_QtLoad/" + picture->Name(), 1.2});
        }
    }
    ratios.push_back({"BM_Picture/" + jpeg.Name(), "BM_QtLoad/" + jpeg.Name(), 0.6});
    ratios.push_back({"BM_Picture/" + png.Name(), "BM_QtLoad/" + png.Name(), 1.0});
    // WebP read a piece at a time, only its sampled pixels kept: at most half of Qt's whole decode.
    ratios.push_back({"BM_Picture/" + webp.Name(), "BM_QtLoad/" + webp.Name(), 0.5});
    // Our own lossless decoder, a row at a time, within half as much again as libwebp's whole decode.
    ratios.push_back({LosslessRowsBenchmarkName(), LosslessFullDecodeBenchmarkName(), 1.5});
    for (const BenchPicture* large : {&largeJpeg, &largePng, &largeWebp}) {
        ratios.push_back({"BM_Picture/" + large->Name(), FullDecodeBenchmarkName(*large), 1.5});
    }
    // Averaging a JPEG decodes it reduced, no dearer than sampling it; a PNG's every row is inflated
    // either way, and the sums over its pixels add little; a bitmap's every pixel read and summed
    // costs less than Qt's reading it whole.
    auto averagedAgainst = [&ratios](const BenchPicture& picture, const std::string& other, double target) {
        ratios.push_back({SamplingBenchmarkName(decoders::StretchSampling::Area, picture), other, target});
    };
    averagedAgainst(jpeg, SamplingBenchmarkName(decoders::StretchSampling::Nearest, jpeg), 1.0);
    averagedAgainst(png, SamplingBenchmarkName(decoders::StretchSampling::Nearest, png), 1.3);
    averagedAgainst(largestBitmap, "BM_QtLoad/" + largestBitmap.Name(), 1.0);
    RatioReporter reporter(std::move(ratios), isatty(STDOUT_FILENO) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc >= 2 && std::strcmp(argv[1], "--write-picture") == 0) {
        if (argc == 4) return WritePicture("bmp", argv[2], argv[3]);
        return argc == 5 ? WritePicture(argv[2], argv[3], argv[4]) : Usage();
    }
    if (argc >= 2 && std::strcmp(argv[1], "--lossless-rows") == 0) return argc == 3 ? DecodeLosslessFile(argv[2]) : Usage();

    // The window's handlers write the port from the start; the exit procedure writes it after main.
    devices::InstallPortDevice(LptDataPort, &StandingPort());
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    TForm1 form;
    form.show();
    QCoreApplication::processEvents();

    try {
        if (argc >= 2 && std::strcmp(argv[1], "--load-only") == 0) {
            return argc == 4 ? LoadOnly(form, argv[2], argv[3]) : Usage();
        }
        return RunBenchmarks(argc, argv, form);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Project1Bench: %s\n", error.what());
        return 1;
    }
}
