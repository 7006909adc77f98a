/*
 * Times the form's load and conversion of a picture, and Qt's plain decoding of the same file as
 * the yardstick. The registering function only stores closures; the work happens when the
 * benchmark library runs them, all on the one form passed in. The same two steps can also be run
 * once, without a benchmark around them.
 */
#include "PictureBench.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <QString>

#include <exception>
#include <stdexcept>
#include <string>

#include "Unit1.h"
#include "platform/window/PictureBox.h"

namespace {

QString FileName(const char* path) { return QString::fromLocal8Bit(path); }

// What the user waits for after choosing a file and clicking "Bild > S/W": the preview loaded and drawn,
// the result image converted and drawn.
void LoadAndConvert(TForm1& form, const QString& fileName) {
    // repaint() draws before it returns, where update() would only queue a paint event and leave
    // the drawing out of the time. The preview has to be loaded before the click that converts it.
    form.LoadPreview(fileName);
    form.Image1->repaint();
    form.ButtonBWClick();
    form.Image2->repaint();
}

// QImageReader reports a failure by a null image, which becomes an exception here so that Measure
// can show its text.
QImage QtLoad(const QString& fileName) {
    QImageReader reader(fileName);
    QImage picture = reader.read();
    if (picture.isNull()) {
        throw std::runtime_error("Qt cannot read " + fileName.toStdString() + ": " + reader.errorString().toStdString());
    }
    return picture;
}

// Runs `step` for every iteration; an exception ends the benchmark with its text as the error.
template <typename Step>
void Measure(benchmark::State& state, const Step& step) {
    for (auto _ : state) {
        try {
            step();
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

// The closure runs after this function has returned, so it holds its own copy of the file name;
// the form is held by reference.
void RegisterProgramLoad(TForm1& form, const BenchPicture& picture) {
    const QString fileName = FileName(picture.path.c_str());
    benchmark::RegisterBenchmark(("BM_Picture/" + picture.Name()).c_str(), [&form, fileName](benchmark::State& state) {
        Measure(state, [&] { LoadAndConvert(form, fileName); });
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

// `compared` must not be empty: its first picture is also the one for BM_Convert.
void RegisterPictureBenchmarks(TForm1& form, const std::vector<const BenchPicture*>& compared,
                               const std::vector<const BenchPicture*>& large) {
    for (const BenchPicture* picture : compared) {
        RegisterProgramLoad(form, *picture);
        const QString fileName = FileName(picture->path.c_str());
        benchmark::RegisterBenchmark(("BM_QtLoad/" + picture->Name()).c_str(), [fileName](benchmark::State& state) {
            Measure(state, [&] { benchmark::DoNotOptimize(QtLoad(fileName)); });
        })->Unit(benchmark::kMicrosecond);
    }
    for (const BenchPicture* picture : large) RegisterProgramLoad(form, *picture);
    // The click alone, on the preview of the first picture.
    const QString first = FileName(compared.front()->path.c_str());
    // The preview is loaded before the timed loop, so each iteration converts the same loaded
    // picture again.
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
