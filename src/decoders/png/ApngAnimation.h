#pragma once
// The frames of an animated PNG, read one at a time in the order of the file and composed on the
// canvas as the format says: each frame's region drawn over or in place of what the canvas holds, then
// left, cleared or put back as it was once the frame has shown. Each frame is decoded by libpng as a
// PNG of its own (ApngFrameStream.h), its rows as the PNG reader reads them, keeping only the pixels of
// the canvas's samples (ApngCanvas.h); the chunks between the frames are walked by hand.

#include <cstdint>
#include <optional>

#include "decoders/AnimationFrames.h"
#include "decoders/png/ApngCanvas.h"
#include "decoders/png/ApngChunks.h"
#include "decoders/png/ApngControl.h"
#include "decoders/png/ApngFrameStream.h"
#include "decoders/png/ApngStart.h"
#include "decoders/png/PngLayout.h"

namespace decoders::png {

class ApngAnimation {
public:
    // The animation `start` of the PNG `file`, whose chunks before the image data libpng read as
    // `layout`, stretched to width x height; each frame at most `maxPixels`, as PngFile takes it.
    ApngAnimation(const ChunkFile& file, const PngLayout& layout, const ApngStart& start, ChunkCount chunks, int width,
                  int height, std::uint64_t maxPixels);

    // As AnimationFrames::Next. After an error every later call throws InvalidPicture.
    std::optional<AnimationFrame> Next();
    int Plays() const;

private:
    std::optional<AnimationFrame> NextFrame();
    // Walks on to the next frame's fcTL and reads it; nullopt at IEND, once every frame has come.
    std::optional<FrameControl> NextFrameControl();
    FrameControl ReadFrameControl(const ChunkHeader& header);
    void Draw(const FrameControl& frame, ApngFrameStream::Data data);

    ChunkFile file_;
    PngLayout layout_;
    bool transparency_;
    AnimationControl animation_;
    std::optional<FrameControl> defaultImageFrame_;
    ChunkCount chunks_;
    std::uint64_t maxPixels_;
    ApngCanvas canvas_;
    std::uint64_t at_;               // the next chunk to look at
    bool inImageData_ = true;        // at the IDAT chunks of the default image
    std::uint32_t sequence_ = 0;     // the number the next fcTL or fdAT must have
    std::uint32_t given_ = 0;        // frames given so far
    std::optional<FrameControl> shown_;  // the frame last given, until its disposal is done
    bool ended_ = false;
    bool spent_ = false;
};

}  // namespace decoders::png
