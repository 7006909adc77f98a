#pragma once
// The stretched picture built from a bitstream's rows as libwebp finishes them, nearest (each target
// pixel the source pixel under its centre) or averaged (every source pixel summed, AreaSampling.h).
// Either holds only the target's pixels or sums.

#include <cstdint>
#include <memory>
#include <vector>

#include "decoders/AreaSampling.h"
#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"
#include "decoders/webp/WebpCanvas.h"

namespace decoders::webp {

class WebpSampledRows {
public:
    // A canvas stretched to width x height (both positive); with opacity when `withOpacity`.
    WebpSampledRows(const WebpCanvas& canvas, int width, int height, bool withOpacity, StretchSampling sampling);

    // Row `row` of the bitstream, frameWidth pixels of RGBA; each row once, top to bottom. With
    // `alpha`, frameWidth bytes of opacity in place of the fourth bytes (a lossy picture's, which its
    // own chunk holds).
    void AddFrameRow(int row, const std::uint8_t* rgba, const std::uint8_t* alpha = nullptr);
    // The stretched picture, once every row of the bitstream has been added.
    StretchedPicture Result();

private:
    void SampleRow(int row, const std::uint8_t* rgba, const std::uint8_t* alpha);

    WebpCanvas canvas_;
    int width_;
    int height_;
    bool withOpacity_;
    std::unique_ptr<AreaAverage> average_;  // when averaged
    std::vector<int> sourceColumns_;         // nearest: each target column's column of the bitstream, or -1
    std::vector<int> targetRowsBegin_;       // nearest: the target rows that show each canvas row
    StretchedPicture picture_;               // nearest, filled as rows come
};

}  // namespace decoders::webp
