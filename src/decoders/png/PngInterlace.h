#pragma once
// Where the pixels of an interlaced (Adam7) PNG lie: seven passes, each a reduced picture of every
// step-th column and row from a start. A picture without interlacing is one pass of every pixel.

#include <cstdint>

namespace decoders::png {

struct Pass {
    std::uint64_t columnStart;
    std::uint64_t columnStep;
    std::uint64_t rowStart;
    std::uint64_t rowStep;

    // The reduced picture's columns of a picture `width` pixels wide, and its rows likewise.
    std::uint64_t Columns(std::uint64_t width) const { return Reduced(width, columnStart, columnStep); }
    std::uint64_t Rows(std::uint64_t height) const { return Reduced(height, rowStart, rowStep); }
    bool HoldsColumn(std::uint64_t x) const { return x >= columnStart && (x - columnStart) % columnStep == 0; }

private:
    static std::uint64_t Reduced(std::uint64_t size, std::uint64_t start, std::uint64_t step) {
        return size > start ? (size - start + step - 1) / step : 0;
    }
};

inline constexpr Pass Adam7[7] = {
    {0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2},
};
inline constexpr Pass WholePicture = {0, 1, 0, 1};

}  // namespace decoders::png
