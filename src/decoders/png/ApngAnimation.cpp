/*
 * Walks the chunks of an animated PNG and composes one frame a call. Each call first disposes of
 * the frame given before, then takes the next frame's control data, draws its pixels through
 * libpng and returns the canvas as a picture with its delay. The place in the file passes from the
 * walk to the frame's stream and back, so each step must leave it where the next one begins.
 */
#include "decoders/png/ApngAnimation.h"

#include <istream>

#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/png/PngFile.h"
#include "decoders/png/PngPixels.h"
#include "decoders/png/PngRows.h"

namespace decoders::png {
namespace {

// A frame's made-up file ends where its IEND does; no size is known before.
constexpr std::uint64_t UnknownSize = ~std::uint64_t{0};

}  // namespace

// The walk starts at the default image's data. When that image is a frame, its control data comes
// ready in `start`, so the next number expected is 1 instead of 0.
ApngAnimation::ApngAnimation(const ChunkFile& file, const PngLayout& layout, const ApngStart& start, ChunkCount chunks,
                             int width, int height, std::uint64_t maxPixels)
    : file_(file),
      layout_(layout),
      transparency_(PngPixels(layout).HasTransparency()),
      animation_(start.animation),
      defaultImageFrame_(start.defaultImageFrame),
      chunks_(chunks),
      maxPixels_(maxPixels),
      canvas_(width, height, layout.width, layout.height),
      at_(start.imageDataAt),
      sequence_(start.defaultImageFrame ? 1 : 0) {}

int ApngAnimation::Plays() const { return static_cast<int>(animation_.plays); }

std::optional<AnimationFrame> ApngAnimation::Next() {
    if (spent_) throw InvalidPicture();
    if (ended_) return std::nullopt;
    try {
        return NextFrame();
    } catch (...) {
        // The canvas may hold half a frame, and the file's place is lost.
        spent_ = true;
        throw;
    }
}

std::optional<AnimationFrame> ApngAnimation::NextFrame() {
    // Disposal waits for the next call because the picture returned must still show the frame;
    // only the frame after it sees what is left.
    if (shown_) {
        canvas_.Dispose(*shown_);
        shown_.reset();
    }
    std::optional<FrameControl> frame;
    ApngFrameStream::Data data = ApngFrameStream::Data::Fdat;
    if (defaultImageFrame_) {
        frame = defaultImageFrame_;
        defaultImageFrame_.reset();
        data = ApngFrameStream::Data::Idat;
    } else {
        frame = NextFrameControl();
    }
    if (!frame) {
        // Later calls then return nullopt without walking past IEND.
        ended_ = true;
        return std::nullopt;
    }
    // Before the first frame the canvas is clear; what was before it is the background.
    if (given_ == 0 && frame->disposal == Disposal::Previous) frame->disposal = Disposal::Background;
    Draw(*frame, data);
    ++given_;
    // Remembered with the disposal as changed above, so that Dispose puts samples back only for a
    // frame before which Draw has kept them.
    shown_ = frame;
    return AnimationFrame{canvas_.Picture(transparency_), frame->delayMs};
}

std::optional<FrameControl> ApngAnimation::NextFrameControl() {
    for (;;) {
        // Asked at each chunk, as the walk may skip many before it meets a frame.
        StopDecodeIfRequested();
        const std::optional<ChunkHeader> header = file_.HeaderAt(at_);
        if (!header || !chunks_.Take()) throw InvalidPicture();
        if (header->name == Iend) {
            // The count must match acTL exactly: with 3 frames announced, IEND after 2 throws, and
            // so does a fourth fcTL.
            if (given_ != animation_.frames) throw InvalidPicture();
            return std::nullopt;
        }
        if (header->name == Fctl) {
            if (given_ == animation_.frames) throw InvalidPicture();
            return ReadFrameControl(*header);
        }
        // The default image's IDAT chunks are skipped when it is no frame; anywhere else IDAT, the
        // animation's chunks and the critical chunks are out of place, and fdAT is data without its
        // frame.
        const bool skipped = header->name == Idat ? inImageData_
                                                  : header->Ancillary() && header->name != Actl && header->name != Fdat;
        if (!skipped) throw InvalidPicture();
        // The first other chunk ends the run of IDAT: one that follows a skipped tEXt is refused.
        inImageData_ = inImageData_ && header->name == Idat;
        at_ = header->End();
    }
}

FrameControl ApngAnimation::ReadFrameControl(const ChunkHeader& header) {
    unsigned char data[FrameControlBytes];
    // The length is compared first, because ReadChecked writes header.length bytes into this small
    // buffer.
    if (header.length != sizeof data || !file_.ReadChecked(header, data)) throw InvalidPicture();
    const std::optional<FrameControl> frame = FrameControlOf(data, layout_.width, layout_.height);
    if (!frame || frame->sequence != sequence_) throw InvalidPicture();
    ++sequence_;
    at_ = header.End();
    inImageData_ = false;
    return *frame;
}

void ApngAnimation::Draw(const FrameControl& frame, ApngFrameStream::Data data) {
    // Kept before the first Put, while the samples still are what the disposal must bring back.
    if (frame.disposal == Disposal::Previous) canvas_.Keep();
    ApngFrameStream stream(file_, layout_, frame.width, frame.height, at_, data, sequence_, chunks_);
    std::istream in(&stream);
    PngFile png(in, UnknownSize, maxPixels_);
    // The layout is read anew from the frame's own PNG; layout_ has the canvas's size, not the
    // frame's.
    const PngLayout layout = png.ReadLayout();
    const PngPixels pixels(layout);
    const SampledRegion region = canvas_.RegionOf(frame);
    ReadSampledPixels(png, layout, pixels, region.columns, region.rows,
                      [&](std::size_t row, std::size_t column, const Pixel& pixel) {
                          canvas_.Put(region, row, column, pixel, frame.blend);
                      });
    png.ReadEnd();
    // Taken only once the frame has been read to its end, since the search for the next fcTL
    // starts here.
    at_ = stream.After();
    inImageData_ = false;
}

}  // namespace decoders::png
