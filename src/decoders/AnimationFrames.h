#pragma once
// The frames of an animated picture, one at a time, each the whole picture as it shows while that
// frame lasts (the frames composed as the format says), stretched as every decoder stretches.
#include <optional>
#include "decoders/StretchedPicture.h"
namespace decoders {
struct AnimationFrame {
    StretchedPicture picture;  // width x height, as asked
    int delayMs = 0;           // how long it shows, as the file gives it, in milliseconds
};
class AnimationFrames {
public:
    virtual ~AnimationFrames() = default;
    // The next frame; std::nullopt after the last. Throws InvalidPicture for a damaged frame (the
    // frames before it have been given), DecodeStopped when the program ends meanwhile.
    virtual std::optional<AnimationFrame> Next() = 0;
    // How often the file asks to be played in all: 0 for ever, 1 for once.
    virtual int Plays() const = 0;
};
}  // namespace decoders
