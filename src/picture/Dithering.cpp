#include "picture/Dithering.h"

#include <algorithm>
#include <array>

namespace {

constexpr int Black = 0;
constexpr int White = 255;

using Levels = std::array<int, ResultWidth * ResultHeight>;

Levels ShiftedLevels(const BlockMeans& means, int threshold) {
    Levels levels;
    const int shift = 127 - threshold;
    for (std::size_t i = 0; i < means.size(); ++i) levels[i] = std::clamp(means[i] + shift, Black, White);
    return levels;
}

// A weight of an error diffusion: where the share goes, relative to the pixel, and how large it is.
struct Share {
    int dx;
    int dy;
    int sixteenths;
};

// Scans left to right, top to bottom. A pixel is white above the middle of the range (128 and up, as
// the threshold alone decides at position 50); what it lacks or has too much of goes to the neighbours
// not yet decided, and what falls outside the picture is lost. The first share gets what the integer
// division leaves over, so that exactly the shares' sum of sixteenths of the error travels on.
template <std::size_t N>
void Diffuse(Levels levels, const std::array<Share, N>& shares, ResultPixels& result) {
    int total = 0;
    for (const Share& share : shares) total += share.sixteenths;
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) {
            const int value = levels[y * ResultWidth + x];
            const bool white = value > 127;
            result[y * ResultWidth + x] = white ? ColourWhite : ColourBlack;
            const int error = value - (white ? White : Black);
            int rest = error * total / 16;
            for (std::size_t i = N; i-- > 0;) {
                const int part = i == 0 ? rest : error * shares[i].sixteenths / 16;
                rest -= part;
                const int nx = x + shares[i].dx;
                const int ny = y + shares[i].dy;
                if (nx >= 0 && nx < ResultWidth && ny < ResultHeight) levels[ny * ResultWidth + nx] += part;
            }
        }
    }
}

constexpr std::array<Share, 4> FloydSteinbergShares{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
constexpr std::array<Share, 6> AtkinsonShares{{{1, 0, 2}, {2, 0, 2}, {-1, 1, 2}, {0, 1, 2}, {1, 1, 2}, {0, 2, 2}}};

// The classic 4 x 4 Bayer matrix: neighbouring cells are as far apart in the order as they can be.
constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Cell k is white above 16 k + 8: the thresholds spread evenly over the range, so the flat grays
// 255 j / 16 (rounded) give exactly j white cells of the 16, the seventeen patterns from black to white.
void Ordered(const Levels& levels, ResultPixels& result) {
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) {
            const int limit = 16 * Bayer[y % 4][x % 4] + 8;
            result[y * ResultWidth + x] = levels[y * ResultWidth + x] > limit ? ColourWhite : ColourBlack;
        }
    }
}

}  // namespace

void DitherToMonochrome(const BlockMeans& means, Dithering mode, int threshold, ResultPixels& result) {
    const Levels levels = ShiftedLevels(means, threshold);
    switch (mode) {
        case Dithering::FloydSteinberg: Diffuse(levels, FloydSteinbergShares, result); break;
        case Dithering::Atkinson: Diffuse(levels, AtkinsonShares, result); break;
        case Dithering::Bayer4: Ordered(levels, result); break;
    }
}

void InvertMonochrome(ResultPixels& result) {
    for (ColourValue& pixel : result) pixel = pixel == ColourBlack ? ColourWhite : ColourBlack;
}
