#pragma once
// A PNG file's frames for playing: an animated PNG (APNG) frame by frame, composed as the format says,
// and a still PNG as its one frame. Debian's libpng has no APNG support; libpng decodes each frame as a
// PNG of its own, and the reader walks the animation's chunks itself. Memory does not grow with the
// picture's size: only the samples of the stretched copy are kept, of the canvas and of each frame's
// rows, as the PNG reader keeps them.

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>

#include "decoders/AnimationFrames.h"

namespace decoders {
namespace png {
class ApngAnimation;
class PngFile;
struct PngLayout;
}  // namespace png

class ApngFrames final : public AnimationFrames {
public:
    // Reads the PNG file of `fileSize` bytes from `in`, which must outlive the reader and let it seek,
    // for frames stretched to width x height. Throws as ReadPngStretched does (PngReader.h) for the
    // picture, before any frame is decoded: PictureTooLarge for a canvas beyond the limits,
    // InvalidPicture for a file that is no PNG or is damaged before its image data; InvalidPicture also
    // for an animation that cannot be played: damaged or misplaced acTL, more frames than
    // MaxAnimationFrames. DecodeStopped when the program ends meanwhile.
    ApngFrames(std::istream& in, std::uint64_t fileSize, int width, int height, std::uint64_t maxPixels);
    ~ApngFrames() override;
    ApngFrames(const ApngFrames&) = delete;
    ApngFrames& operator=(const ApngFrames&) = delete;

    // A still PNG's one frame is the picture ReadPngStretched gives, with a delay of 0. An animation's
    // frames each show the canvas as the frame leaves it; each frame is limited as the canvas is. A
    // frame is damaged (InvalidPicture) where its data is cut short, broken or has a CRC that does not
    // match, where a sequence number is out of order, its region is not wholly on the canvas, its
    // fcTL is missing or broken, and where the file's frames are more or fewer than acTL says (found at
    // the frame after the last one), or more chunks than MaxApngChunks. After an error every later call
    // throws InvalidPicture.
    std::optional<AnimationFrame> Next() override;
    // An animation's num_plays; 1 for a still.
    int Plays() const override;

private:
    int width_;
    int height_;
    std::unique_ptr<png::PngLayout> layout_;
    std::unique_ptr<png::PngFile> still_;  // a still until its frame is given
    bool stillSpent_ = false;              // the still's reading failed
    std::unique_ptr<png::ApngAnimation> animation_;
};

}  // namespace decoders
