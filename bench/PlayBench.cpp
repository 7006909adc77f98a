// lcdtool play's own work for each frame: the frame, as its decoder gives it at the preview's 168 x 96,
// converted as lcdtool picture converts a picture (the producer's part) and sent with the changed-frame
// sender into the counting device (the sender's part). Two clips: full motion, where every byte of the
// display changes at every frame (a fine checkerboard and its inverse, in turn), and a typical animation,
// a ball of 16 pixels crossing a still scene. Counters: `writes` per frame, and `wire_fps`, the frames a
// second that a port of a microsecond a write would take.

#include <benchmark/benchmark.h>

#include <vector>

#include "CountingPort.h"
#include "decoders/StretchedPicture.h"
#include "display/ChangedFrames.h"
#include "lcdtool/PictureResult.h"
#include "picture/ResultFrame.h"

namespace {

decoders::StretchedPicture Picture(bool (*dark)(int x, int y, int frame), int frame) {
    decoders::StretchedPicture picture;
    picture.colours.resize(PreviewWidth * PreviewHeight);
    for (int y = 0; y < PreviewHeight; ++y) {
        for (int x = 0; x < PreviewWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * PreviewWidth + x);
            picture.colours[at] = dark(x, y, frame) ? ColourBlack : 0xFFFFFF;
        }
    }
    return picture;
}

// Each display pixel is a 2 x 2 block of the preview.
bool Checker(int x, int y, int frame) { return ((x / 2 + y / 2 + frame) & 1) != 0; }

bool BallScene(int x, int y, int frame) {
    const int ballX = 16 + (frame * 4) % (PreviewWidth - 32);
    const int dx = x - ballX;
    const int dy = y - PreviewHeight / 2;
    const bool ball = dx * dx + dy * dy < 16 * 16;
    const bool ground = y > PreviewHeight - 12;
    const bool frameLine = x < 2 || x >= PreviewWidth - 2 || y < 2;
    return ball || ground || frameLine;
}

std::vector<decoders::StretchedPicture> Clip(bool (*dark)(int, int, int), int frames) {
    std::vector<decoders::StretchedPicture> clip;
    for (int frame = 0; frame < frames; ++frame) clip.push_back(Picture(dark, frame));
    return clip;
}

void PlayClip(benchmark::State& state, const std::vector<decoders::StretchedPicture>& clip) {
    CountingPort port;
    InstalledPort installed(port);
    PortImage = 0xF9;
    ChangedFrameSender sender;
    const lcdtool::PictureOptions options;
    std::size_t at = 0;
    for (auto _ : state) {
        sender.Send(ResultFrame(lcdtool::ResultOf(clip[at], options)));
        at = (at + 1) % clip.size();
    }
    const double writes = static_cast<double>(port.writes) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["writes"] = writes;
    state.counters["wire_fps"] = writes > 0 ? 1e6 / writes : 0;
    benchmark::DoNotOptimize(port.fold);
}

void BM_PlayFrame_FullMotion(benchmark::State& state) { PlayClip(state, Clip(Checker, 2)); }
BENCHMARK(BM_PlayFrame_FullMotion);

void BM_PlayFrame_Typical(benchmark::State& state) { PlayClip(state, Clip(BallScene, 30)); }
BENCHMARK(BM_PlayFrame_Typical);

}  // namespace
