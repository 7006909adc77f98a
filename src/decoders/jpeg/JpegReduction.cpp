#include "decoders/jpeg/JpegReduction.h"

#include <algorithm>
#include <cstdint>

namespace decoders::jpeg {
namespace {

// The pixels libjpeg decodes of `size` at `eighths` / 8, as jpeg_calc_output_dimensions rounds: up.
std::uint64_t Scaled(std::uint64_t size, unsigned eighths) { return (size * eighths + 7) / 8; }

}  // namespace

void ReduceForArea(jpeg_decompress_struct& info, Orientation orientation, int width, int height) {
    const bool swapped = SwapsSides(orientation);
    const std::uint64_t codedWidth = info.image_width;
    const std::uint64_t codedHeight = info.image_height;
    // The target's size along the coded picture's sides, never more than the side itself.
    const std::uint64_t wide = std::min(codedWidth, static_cast<std::uint64_t>(swapped ? height : width));
    const std::uint64_t high = std::min(codedHeight, static_cast<std::uint64_t>(swapped ? width : height));
    unsigned eighths = 8;
    for (const unsigned reduced : {1U, 2U, 4U}) {
        if (Scaled(codedWidth, reduced) >= wide && Scaled(codedHeight, reduced) >= high) {
            eighths = reduced;
            break;
        }
    }
    info.scale_num = eighths;
    info.scale_denom = 8;
}

}  // namespace decoders::jpeg
