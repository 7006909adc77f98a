#pragma once
// What every decoder delivers: the picture stretched to the size asked for, each target pixel the source
// pixel under its centre (NearestSampling.h), row by row from the top-left.

#include <cstdint>
#include <vector>

#include "picture/ColourValue.h"

namespace decoders {

struct StretchedPicture {
    // One colour value a target pixel; empty for an empty picture (a bitmap file of length 0).
    std::vector<ColourValue> colours;
    // One opacity a target pixel, 0 transparent to 255 opaque, as the file gives it (not premultiplied);
    // empty where the picture has no transparency.
    std::vector<std::uint8_t> opacity;
};

}  // namespace decoders
