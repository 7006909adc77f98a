/*
 * Composes frames on a grid that holds only the canvas pixels the stretched copy shows. The
 * constructor fixes the canvas column and row behind each grid line, RegionOf turns a frame's
 * rectangle into a rectangle of the grid, and Put and Dispose reach the samples through it. For a
 * frame to be put back, Keep must come after the disposal of the frame before and ahead of the
 * first Put.
 */
#include "decoders/png/ApngCanvas.h"

#include <algorithm>

#include "decoders/NearestSampling.h"

namespace decoders::png {
namespace {

constexpr Pixel TransparentBlack{ColourBlack, 0};

// The indices of `sources` (ascending) within [first, first + count), shifted by `first`; and where they
// begin.
std::size_t Within(const std::vector<std::uint64_t>& sources, std::uint64_t first, std::uint64_t count,
                   std::vector<std::uint64_t>& within) {
    // As the sources ascend, those inside form one unbroken run, so a start and a list describe
    // them. Sources 1, 3, 5, 7 with first 3 and count 4 give the start 1 and the list 0, 2.
    const auto begin = std::lower_bound(sources.begin(), sources.end(), first);
    for (auto at = begin; at != sources.end() && *at < first + count; ++at) within.push_back(*at - first);
    return static_cast<std::size_t>(begin - sources.begin());
}

}  // namespace

ApngCanvas::ApngCanvas(int width, int height, std::uint64_t canvasWidth, std::uint64_t canvasHeight)
    : width_(static_cast<std::size_t>(width)),
      canvasColumns_(static_cast<std::size_t>(width)),
      canvasRows_(static_cast<std::size_t>(height)),
      samples_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), TransparentBlack) {
    for (std::size_t c = 0; c < canvasColumns_.size(); ++c) {
        canvasColumns_[c] = NearestSource(static_cast<int>(c), width, canvasWidth);
    }
    for (std::size_t r = 0; r < canvasRows_.size(); ++r) {
        canvasRows_[r] = NearestSource(static_cast<int>(r), height, canvasHeight);
    }
}

SampledRegion ApngCanvas::RegionOf(const FrameControl& frame) const {
    SampledRegion region;
    // A frame that falls between the samples gets an empty list, and Dispose then changes nothing.
    region.column = Within(canvasColumns_, frame.x, frame.width, region.columns);
    region.row = Within(canvasRows_, frame.y, frame.height, region.rows);
    return region;
}

void ApngCanvas::Put(const SampledRegion& region, std::size_t row, std::size_t column, const Pixel& pixel,
                     Blend blend) {
    // On a grid 10 wide, a region at row 2, column 3 has its row 1, column 4 at (2 + 1) * 10 + 3 +
    // 4 = 37.
    Pixel& sample = samples_[(region.row + row) * width_ + region.column + column];
    sample = blend == Blend::Source ? pixel : Over(pixel, sample);
}

// One copy is enough, since a frame is disposed of before the next is drawn.
void ApngCanvas::Keep() { kept_ = samples_; }

void ApngCanvas::Dispose(const FrameControl& frame) {
    if (frame.disposal == Disposal::None) return;
    const SampledRegion region = RegionOf(frame);
    for (std::size_t r = 0; r < region.rows.size(); ++r) {
        for (std::size_t c = 0; c < region.columns.size(); ++c) {
            const std::size_t at = (region.row + r) * width_ + region.column + c;
            samples_[at] = frame.disposal == Disposal::Background ? TransparentBlack : kept_[at];
        }
    }
}

StretchedPicture ApngCanvas::Picture(bool transparency) const {
    StretchedPicture picture;
    picture.colours.reserve(samples_.size());
    for (const Pixel& sample : samples_) picture.colours.push_back(sample.colour);
    // Opaque frames can still leave clear canvas around them, so the samples are looked at too.
    // With neither, the opacity list stays empty.
    const bool opacity = transparency || std::any_of(samples_.begin(), samples_.end(),
                                                     [](const Pixel& sample) { return sample.opacity < 255; });
    if (opacity) {
        picture.opacity.reserve(samples_.size());
        for (const Pixel& sample : samples_) picture.opacity.push_back(sample.opacity);
    }
    return picture;
}

Pixel Over(const Pixel& source, const Pixel& under) {
    // Where one of them is clear the other shows as it is, its colour too, so that a frame laid over the
    // clear canvas is the frame's pixels exactly.
    if (source.opacity == 255 || under.opacity == 0) return source;
    if (source.opacity == 0) return under;
    // In 255ths of 255ths: the source's opacity, and what shows of the one under it.
    const std::uint32_t fromSource = std::uint32_t{source.opacity} * 255;
    const std::uint32_t fromUnder = std::uint32_t{under.opacity} * (255 - source.opacity);
    // Above 0, so it can be divided by: past the returns the source's opacity is 1 to 254 and the
    // other's at least 1.
    const std::uint32_t opacity = fromSource + fromUnder;
    // The mean weighted by both shares, rounded: 200 at opacity 128 over an opaque 100 has the
    // weights 32640 and 32385 and gives 150.
    const auto channel = [&](int s, int u) {
        return (static_cast<std::uint32_t>(s) * fromSource + static_cast<std::uint32_t>(u) * fromUnder + opacity / 2) /
               opacity;
    };
    return {ColourOf(channel(RedOf(source.colour), RedOf(under.colour)),
                     channel(GreenOf(source.colour), GreenOf(under.colour)),
                     channel(BlueOf(source.colour), BlueOf(under.colour))),
            static_cast<std::uint8_t>((opacity + 127) / 255)};
}

}  // namespace decoders::png
