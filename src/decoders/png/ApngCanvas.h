#pragma once
// The canvas of an animated PNG, on which its frames are composed, kept only where the stretched copy
// looks: a grid of width x height samples, each the canvas pixel under a target pixel's centre
// (NearestSource). Every operation of the format is one pixel's business, so composing the samples
// gives the samples of the composed canvas, and a canvas of any size costs the memory of the grid, and
// of its copy for frames disposed of to what was before them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoders/StretchedPicture.h"
#include "decoders/png/ApngControl.h"
#include "decoders/png/PngPixels.h"

namespace decoders::png {

// The samples that a frame's region holds: a rectangle of the grid.
struct SampledRegion {
    std::size_t column = 0;  // the rectangle's left column and top row in the grid
    std::size_t row = 0;
    std::vector<std::uint64_t> columns;  // the frame's own column that each of the rectangle's columns shows
    std::vector<std::uint64_t> rows;     // and the frame's row of each of its rows, ascending
};

class ApngCanvas {
public:
    // The grid of width x height samples of a canvas of canvasWidth x canvasHeight pixels, all
    // transparent black, as the canvas is before the first frame.
    ApngCanvas(int width, int height, std::uint64_t canvasWidth, std::uint64_t canvasHeight);

    SampledRegion RegionOf(const FrameControl& frame) const;
    // Lays `pixel` on the sample at `row` and `column` of `region`.
    void Put(const SampledRegion& region, std::size_t row, std::size_t column, const Pixel& pixel, Blend blend);
    // Keeps the samples as they are, for a frame to be disposed of to what was before it.
    void Keep();
    // Does with the frame's region what its disposal says, once it has shown.
    void Dispose(const FrameControl& frame);
    // The samples as a picture, with opacity when `transparency` (the frames can be less than opaque) or
    // any sample is.
    StretchedPicture Picture(bool transparency) const;

private:
    std::size_t width_;
    std::vector<std::uint64_t> canvasColumns_;  // the canvas's column that each grid column shows
    std::vector<std::uint64_t> canvasRows_;
    std::vector<Pixel> samples_;
    std::vector<Pixel> kept_;
};

// `source` laid over `under` by its opacity, neither premultiplied.
Pixel Over(const Pixel& source, const Pixel& under);

}  // namespace decoders::png
