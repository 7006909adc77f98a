/*
 * Works out the shown size by exchanging the coded sides where the orientation swaps them, and the
 * coefficient memory by summing the block grids of the components.
 */
#include "decoders/jpeg/JpegSize.h"

namespace decoders::jpeg {
namespace {

std::uint64_t RoundedUp(std::uint64_t n, std::uint64_t multiple) { return (n + multiple - 1) / multiple * multiple; }

}  // namespace

ShownSize ShownSizeOf(const jpeg_decompress_struct& info, Orientation orientation) {
    if (SwapsSides(orientation)) return {info.image_height, info.image_width};
    return {info.image_width, info.image_height};
}

std::uint64_t CoefficientBytes(jpeg_decompress_struct& info) {
    if (!jpeg_has_multiple_scans(&info)) return 0;
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        // libjpeg pads each component's grid to whole MCUs: 13 blocks across with a sampling
        // factor of 2 take the room of 14.
        const std::uint64_t wide = RoundedUp(component.width_in_blocks, static_cast<std::uint64_t>(component.h_samp_factor));
        const std::uint64_t high = RoundedUp(component.height_in_blocks, static_cast<std::uint64_t>(component.v_samp_factor));
        bytes += wide * high * sizeof(JBLOCK);
    }
    return bytes;
}

}  // namespace decoders::jpeg
