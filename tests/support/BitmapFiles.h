#pragma once
// Writes Windows bitmap files, in any of the layouts the bitmap reader understands: small ones for the
// tests, and the large pictures of the benchmarks.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct BitmapLayout {
    int width = 1;
    int height = 1;
    int bitsPerPixel = 24;
    std::uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
    bool topDown = false;
    int headerSize = 40;  // 12 (OS/2 core), 16 or 64 (OS/2 2.x), 40, 52, 56, 108 or 124
    std::vector<std::uint32_t> palette;             // colour values, for 8 bits per pixel and fewer
    // Red, green, blue and alpha, for bit fields; in the header where it holds them (from 52 bytes on,
    // alpha from 56 on), else after it.
    std::array<std::uint32_t, 4> masks{};
};

// The file's bytes. `pixels` run row by row from the top-left: palette indices for 8 bits per pixel
// and fewer, colour values (red in bits 0 to 7) otherwise, with the opacity in bits 24 to 31 where there
// is an alpha mask. Each channel is scaled to its mask's width, rounded to the nearest. Run-length
// layouts are encoded with runs where pixels repeat and literal stretches where they do not.
std::string BitmapFile(const BitmapLayout& layout, const std::vector<std::uint32_t>& pixels);

// The pixel at column x, row y (0, 0 the top-left), as in `BitmapFile`'s `pixels`.
using PixelAt = std::function<std::uint32_t(int x, int y)>;

// A plain 24-bit bitmap of width x height with the colours `colour` gives.
std::string Bitmap24(int width, int height, const PixelAt& colour);

// Writes the same bytes as `BitmapFile` to `path`, asking `pixel` for one row at a time, so that even a
// picture of hundreds of megabytes needs only one row of memory. Throws std::runtime_error when the
// file cannot be written.
void WriteBitmap(const std::string& path, const BitmapLayout& layout, const PixelAt& pixel);

// Writes `bytes` to `path`.
void WriteFile(const std::string& path, const std::string& bytes);

// A 24-bit bottom-up bitmap of width x height whose pixels are all black but the given ones, written
// as a sparse file, so that a picture of hundreds of megabytes costs no disk space.
struct Marker {
    int x;
    int y;
    std::uint32_t colour;
};
void WriteSparseBitmap(const std::string& path, int width, int height, const std::vector<Marker>& markers);

}  // namespace testing_support
