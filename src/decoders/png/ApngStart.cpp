#include "decoders/png/ApngStart.h"

#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"

namespace decoders::png {
namespace {

constexpr std::uint64_t SignatureBytes = 8;

}  // namespace

std::optional<ApngStart> FindAnimation(ChunkFile& file, std::uint64_t canvasWidth, std::uint64_t canvasHeight,
                                       ChunkCount& chunks) {
    // Without acTL nothing here matters, the limit of chunks included, as for the PNG reader: what is
    // wrong is only noted until the walk is done.
    bool wrong = false;
    int animationChunks = 0, frameChunks = 0;
    unsigned char animation[AnimationControlBytes] = {};
    unsigned char frame[FrameControlBytes] = {};
    std::uint64_t at = SignatureBytes;
    for (;;) {
        StopDecodeIfRequested();
        // libpng has read these chunks, so their headers are sound; a file that cannot be read again
        // here is taken for the still it is to libpng.
        const std::optional<ChunkHeader> header = file.HeaderAt(at);
        if (!header) {
            if (animationChunks == 0) return std::nullopt;
            throw InvalidPicture();
        }
        if (header->name == Idat) break;  // counted where the image data is read or skipped
        if (!chunks.Take()) wrong = true;
        if (header->name == Actl) {
            ++animationChunks;
            if (animationChunks > 1 || header->length != sizeof animation || !file.ReadChecked(*header, animation)) {
                wrong = true;
            }
        } else if (header->name == Fctl) {
            ++frameChunks;
            if (frameChunks > 1 || header->length != sizeof frame || !file.ReadChecked(*header, frame)) wrong = true;
        } else if (header->name == Fdat) {
            wrong = true;
        }
        at = header->End();
    }
    if (animationChunks == 0) return std::nullopt;
    if (wrong) throw InvalidPicture();

    ApngStart start;
    start.imageDataAt = at;
    const std::optional<AnimationControl> control = AnimationControlOf(animation);
    if (!control || control->frames > MaxAnimationFrames) throw InvalidPicture();
    start.animation = *control;
    if (frameChunks == 1) {
        // The default image is the canvas's size, so its frame must be the whole canvas (on the canvas
        // and as large, so at no offset).
        start.defaultImageFrame = FrameControlOf(frame, canvasWidth, canvasHeight);
        const FrameControl* first = start.defaultImageFrame ? &*start.defaultImageFrame : nullptr;
        if (first == nullptr || first->sequence != 0 || first->width != canvasWidth || first->height != canvasHeight) {
            throw InvalidPicture();
        }
    }
    return start;
}

}  // namespace decoders::png
