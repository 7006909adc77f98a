#include "preview/qt/QtAnimation.h"

#include <algorithm>

#include "decoders/PictureFileError.h"
#include "preview/qt/AreaStretch.h"
#include "preview/qt/ColourValues.h"
#include "preview/qt/NearestStretch.h"

namespace preview {
namespace {

// Qt counts the loops after the first play, -1 for ever; the frames say nothing of loops: once.
int PlaysOf(const QImageReader& reader) {
    const int loops = reader.loopCount();
    if (loops < 0) return reader.supportsAnimation() ? 0 : 1;
    return loops + 1;
}

}  // namespace

int ShownDelay(bool gif, int delayMs) {
    if (gif && delayMs <= 10) return 100;
    return std::max(delayMs, 0);
}

QtAnimation::QtAnimation(std::unique_ptr<QFile> file, std::unique_ptr<QImageReader> reader,
                         const std::string& extension, int width, int height, decoders::StretchSampling sampling)
    : file_(std::move(file)),
      reader_(std::move(reader)),
      gif_(extension == "gif"),
      width_(width),
      height_(height),
      sampling_(sampling),
      plays_(PlaysOf(*reader_)) {}

std::optional<decoders::AnimationFrame> QtAnimation::Next() {
    // Qt's reader says no more than that it read nothing: past the last frame, or at a damaged one.
    // Nothing at the first frame is a damaged file; later, the animation ends with the frames it has.
    if (read_ > 0 && !reader_->canRead()) return std::nullopt;
    const QImage frame = reader_->read();
    if (frame.isNull()) {
        if (read_ == 0) throw decoders::InvalidPicture();
        return std::nullopt;
    }
    ++read_;
    decoders::AnimationFrame shown;
    shown.picture = sampling_ == decoders::StretchSampling::Area ? AveragedPicture(frame, width_, height_)
                                                                 : PictureOf(StretchedNearest(frame, width_, height_));
    shown.delayMs = ShownDelay(gif_, reader_->nextImageDelay());  // after a read: the delay of the frame read
    return shown;
}

}  // namespace preview
