#pragma once
// What the chunks before a PNG's image data say of an animation: acTL makes the file an animated PNG,
// and an fcTL before the image data makes the default image its first frame. Without acTL the file is
// a still picture, whatever else it holds, as any PNG reader sees it.

#include <cstdint>
#include <optional>

#include "decoders/png/ApngChunks.h"
#include "decoders/png/ApngControl.h"

namespace decoders::png {

struct ApngStart {
    AnimationControl animation;
    std::optional<FrameControl> defaultImageFrame;  // the first frame's, when the default image is it
    std::uint64_t imageDataAt = 0;                  // the first IDAT chunk
};

// Walks the chunks of `file`, a PNG of canvasWidth x canvasHeight whose chunks up to its image data
// libpng has read and found sound, up to its first IDAT. Returns nullopt for a file without acTL.
// Throws InvalidPicture for an animation that cannot be played: acTL or fcTL of the wrong length or CRC,
// twice, or with values the format does not allow, fdAT before the image data, the default image's
// frame not the whole canvas or out of sequence, more frames than MaxAnimationFrames, more chunks than
// `chunks` allows.
std::optional<ApngStart> FindAnimation(ChunkFile& file, std::uint64_t canvasWidth, std::uint64_t canvasHeight,
                                       ChunkCount& chunks);

}  // namespace decoders::png
