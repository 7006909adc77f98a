#pragma once
// The largest pictures the decoders take. They keep only the rows and columns that the stretched copy
// shows, so a picture's height costs no memory, and its width only where a format must be decoded a
// whole row at a time. What bounds them is time: every pixel of a compressed picture is decoded, about
// a second for 100 million.

#include <cstdint>

namespace decoders {

inline constexpr std::uint64_t MaxPicturePixels = std::uint64_t{1} << 30;  // about 1074 megapixels
// The widest row of a format decoded row by row: 2 MB for a row of 16-bit channels with alpha.
inline constexpr std::uint64_t MaxRowPixels = std::uint64_t{1} << 18;      // 262144

// Whether a width x height picture (both positive) has more pixels than `maxPixels`.
constexpr bool MorePixelsThan(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels) {
    return width > maxPixels / height;
}

}  // namespace decoders
