/*
 * Turns a row of coded differences back into opacity values, using the finished row above and the
 * values already restored to the left. Rows therefore have to be undone from the top down.
 */
#include "decoders/webp/lossless/AlphaFilters.h"

#include <cstring>

namespace decoders::webp {
namespace {

void FromLeft(std::uint8_t first, const std::uint8_t* in, std::uint8_t* out, int width) {
    std::uint8_t left = first;
    for (int x = 0; x < width; ++x) left = out[x] = static_cast<std::uint8_t>(left + in[x]);
}

}  // namespace

void Unfilter(AlphaFilter filter, const std::uint8_t* above, const std::uint8_t* in, std::uint8_t* out, int width) {
    if (filter == AlphaFilter::None) {
        std::memcpy(out, in, static_cast<std::size_t>(width));
        return;
    }
    // Without a row above, vertical and gradient fall back to the left prediction as well,
    // starting from 0.
    if (above == nullptr || filter == AlphaFilter::Horizontal) {
        FromLeft(above == nullptr ? 0 : above[0], in, out, width);
        return;
    }
    if (filter == AlphaFilter::Vertical) {
        for (int x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(above[x] + in[x]);
        return;
    }
    int left = above[0];  // the first pixel's gradient: above + above - above
    int aboveLeft = above[0];
    for (int x = 0; x < width; ++x) {
        const int top = above[x];
        int predicted = left + top - aboveLeft;
        predicted = predicted < 0 ? 0 : predicted > 255 ? 255 : predicted;
        // The prediction is clamped but the sum wraps: left 200, top 100 and above-left 20 predict
        // 280, clamped to 255, and a difference of 3 gives 2.
        left = out[x] = static_cast<std::uint8_t>(predicted + in[x]);
        aboveLeft = top;
    }
}

}  // namespace decoders::webp
