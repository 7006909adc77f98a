#include "decoders/png/ApngFrames.h"

#include "decoders/PictureFileError.h"
#include "decoders/png/ApngAnimation.h"
#include "decoders/png/ApngChunks.h"
#include "decoders/png/ApngStart.h"
#include "decoders/png/PngFile.h"
#include "decoders/png/PngLayout.h"
#include "decoders/png/PngPixels.h"
#include "decoders/png/PngRows.h"

namespace decoders {

ApngFrames::ApngFrames(std::istream& in, std::uint64_t fileSize, int width, int height, std::uint64_t maxPixels)
    : width_(width), height_(height), layout_(std::make_unique<png::PngLayout>()) {
    png::ChunkFile chunks(in, fileSize);
    // libpng reads the file as the PNG reader does, up to its image data: the canvas is judged as any
    // picture, and the chunks before the image data are known to be sound when the walk looks at them.
    still_ = std::make_unique<png::PngFile>(in, fileSize, maxPixels);
    *layout_ = still_->ReadLayout();
    const std::istream::pos_type stillAt = in.tellg();
    png::ChunkCount count;
    const std::optional<png::ApngStart> start = png::FindAnimation(chunks, layout_->width, layout_->height, count);
    if (!start) {
        // The still's reading goes on where libpng left it.
        if (stillAt != std::istream::pos_type(-1)) {
            in.clear();
            in.seekg(stillAt);
        }
        return;
    }
    still_.reset();
    animation_ = std::make_unique<png::ApngAnimation>(chunks, *layout_, *start, count, width, height, maxPixels);
}

ApngFrames::~ApngFrames() = default;

std::optional<AnimationFrame> ApngFrames::Next() {
    if (animation_) return animation_->Next();
    if (stillSpent_) throw InvalidPicture();
    if (!still_) return std::nullopt;
    const std::unique_ptr<png::PngFile> file = std::move(still_);
    AnimationFrame frame;
    stillSpent_ = true;
    png::ReadSampledRows(*file, *layout_, png::PngPixels(*layout_), width_, height_, frame.picture);
    file->ReadEnd();
    stillSpent_ = false;
    return frame;
}

int ApngFrames::Plays() const { return animation_ ? animation_->Plays() : 1; }

}  // namespace decoders
