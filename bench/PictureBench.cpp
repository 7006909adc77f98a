#include "PictureBench.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <QString>

#include <stdexcept>
#include <string>

#include "Unit1.h"
#include "platform/window/PictureBox.h"

namespace {

QString FileName(const char* path) { return QString::fromLocal8Bit(path); }

// What the user waits for after choosing a file and clicking "Bild > S/W": the preview loaded and drawn,
// the result image converted and drawn.
void LoadAndConvert(TForm1& form, const QString& fileName) {
    form.LoadPreview(fileName);
    form.Image1->repaint();
    form.ButtonBWClick();
    form.Image2->repaint();
}

QImage QtLoad(const QString& fileName) {
    QImageReader reader(fileName);
    QImage picture = reader.read();
    if (picture.isNull()) throw std::runtime_error("Qt cannot read " + fileName.toStdString());
    return picture;
}

std::string SizeName(const BenchPicture& picture) {
    return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

}  // namespace

void RegisterPictureBenchmarks(TForm1& form, const std::vector<const BenchPicture*>& pictures) {
    for (const BenchPicture* picture : pictures) {
        const QString fileName = FileName(picture->path.c_str());
        benchmark::RegisterBenchmark(("BM_Picture/" + SizeName(*picture)).c_str(),
                                     [&form, fileName](benchmark::State& state) {
                                         for (auto _ : state) LoadAndConvert(form, fileName);
                                     })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_QtLoad/" + SizeName(*picture)).c_str(),
                                     [fileName](benchmark::State& state) {
                                         for (auto _ : state) benchmark::DoNotOptimize(QtLoad(fileName));
                                     })
            ->Unit(benchmark::kMicrosecond);
    }
    // The click alone, on the preview of the first picture.
    const QString first = FileName(pictures.front()->path.c_str());
    benchmark::RegisterBenchmark("BM_Convert", [&form, first](benchmark::State& state) {
        form.LoadPreview(first);
        for (auto _ : state) {
            form.ButtonBWClick();
            form.Image2->repaint();
        }
    })->Unit(benchmark::kMicrosecond);
}

void LoadLikeTheProgram(TForm1& form, const char* path) { LoadAndConvert(form, FileName(path)); }

void LoadWithQtOnly(const char* path) { benchmark::DoNotOptimize(QtLoad(FileName(path))); }
