#pragma once
// How a decoder stretches a picture to the size asked for. Nearest is the preview's own way, the
// window's and lcdtool's default: each target pixel the source pixel under its centre
// (NearestSampling.h). Area, lcdtool's --sample area, makes each target pixel the mean of the source
// pixels of its area (AreaSampling.h): for a photo many times larger than the preview, what the eye
// sees of it, where dropping rows and columns keeps one pixel in hundreds and shows its grain.

#include <cstdint>

namespace decoders {

enum class StretchSampling : std::uint8_t { Nearest, Area };

}  // namespace decoders
