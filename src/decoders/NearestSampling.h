#pragma once
// Stretching by dropping or repeating rows and columns, without averaging: each target pixel shows the
// source pixel under its centre. The loaders and every rendering of the preview use this one mapping.

#include <cstdint>

namespace decoders {

// Index of the source pixel that target pixel `target` of `targets` shows when `sources` pixels are
// stretched to `targets`. Both counts must be positive.
inline std::uint64_t NearestSource(int target, int targets, std::uint64_t sources) {
    return (static_cast<std::uint64_t>(2 * target + 1) * sources) / (2 * static_cast<std::uint64_t>(targets));
}

}  // namespace decoders
