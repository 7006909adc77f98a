#pragma once
// An animated GIF or WebP (or any file of Qt's readers, a still being one frame) as frames, read one at a
// time by Qt's reader, which composes each over the ones before as the format says. Only the frame being
// read is held, at the file's own size, up to Qt's limit on one image.

#include <QFile>
#include <QImageReader>

#include <memory>
#include <string>

#include "decoders/AnimationFrames.h"
#include "decoders/StretchSampling.h"

namespace preview {

class QtAnimation final : public decoders::AnimationFrames {
public:
    // `reader` reads `file`, which must stay open as long as this.
    QtAnimation(std::unique_ptr<QFile> file, std::unique_ptr<QImageReader> reader, const std::string& extension,
                int width, int height, decoders::StretchSampling sampling);

    std::optional<decoders::AnimationFrame> Next() override;
    int Plays() const override { return plays_; }

private:
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QImageReader> reader_;
    bool gif_;
    int width_;
    int height_;
    decoders::StretchSampling sampling_;
    int plays_;
    int read_ = 0;
};

// The delay that a frame of `delayMs`, as its file gives it, shows for. A GIF of 0 or 10 ms a frame was
// made for browsers, which show such frames for 100 ms: that is what its maker saw.
int ShownDelay(bool gif, int delayMs);

}  // namespace preview
