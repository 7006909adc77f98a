#pragma once
// The largest pictures the decoders take. They keep only the rows and columns that the stretched copy
// shows, so a picture's height costs no memory, and its width only where a format must be decoded a
// whole row at a time. What bounds them is time: every pixel of a compressed picture is decoded, about
// a second for 100 million of an RGB photo. MaxPicturePixels bounds every format's pixels, MaxRowPixels
// the memory of a PNG's row, MaxPngInflatedBytes a PNG's time.

#include <cstdint>

namespace decoders {

inline constexpr std::uint64_t MaxPicturePixels = std::uint64_t{1} << 30;  // about 1074 megapixels
// The widest row of a format decoded row by row: 2 MB for a row of 16-bit channels with alpha.
inline constexpr std::uint64_t MaxRowPixels = std::uint64_t{1} << 18;      // 262144

// A PNG's time follows what its image data inflates to, not its pixels: 16-bit RGBA is 8 bytes a pixel,
// and libpng and zlib spend about 40 ns on each row, however short, so that a picture one pixel wide
// and 2^30 tall would take most of a minute. Its inflated rows (png/PngInflatedSize.h), each counted
// PngRowCharge bytes larger, may come to 3 1/8 bytes a pixel of the pixel limit: an RGB photo of
// MaxPicturePixels loads (rows of 264 pixels or more), RGBA up to 3/4 of the limit, a picture one
// pixel wide up to 98 million rows. The slowest file taken, noise under the Paeth filter, costs about
// 2.5 times what an RGB photo at the pixel limit does; without the bound, rows one pixel wide or of
// 16-bit RGBA cost five times as much.
inline constexpr std::uint64_t PngRowCharge = 32;
constexpr std::uint64_t MaxPngInflatedBytes(std::uint64_t maxPixels) {
    return (maxPixels < MaxPicturePixels ? maxPixels : MaxPicturePixels) * 25 / 8;
}

// The most frames an animation may have. Each is decoded in full, whatever of it shows, and 100 000,
// more than an hour at 25 frames a second, is beyond what any animation for an 84 x 48 display holds.
inline constexpr std::uint64_t MaxAnimationFrames = 100000;

// Whether a width x height picture (both positive) has more pixels than `maxPixels`.
constexpr bool MorePixelsThan(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels) {
    return width > maxPixels / height;
}

}  // namespace decoders
