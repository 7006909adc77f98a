/*
 * Undoes the predictor transform by adding to each coded pixel a prediction made from neighbours
 * already restored. The constructor reads a small coded image and packs one mode a block into
 * modes_. Undo restores a row in place from left to right, split into runs that share a block and
 * so a mode, and AddRun picks the formula once for each run. The finished row is kept in above_
 * for the next call, so rows must come in order from the top.
 */
#include "decoders/webp/lossless/PredictorTransform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "decoders/webp/lossless/CodedImage.h"
#include "decoders/webp/lossless/PixelArithmetic.h"

namespace decoders::webp {
namespace {

constexpr std::uint32_t OpaqueBlack = 0xFF000000U;

int Clamped(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

// Returns whichever of left and top lies nearer to left + top - topLeft, summed over the four
// channels; a tie goes to top. With left 10, top 50 and topLeft 12 in one channel the distances
// are 38 and 2, so top is taken.
std::uint32_t Select(std::uint32_t left, std::uint32_t top, std::uint32_t topLeft) {
    int towardsLeft = 0;  // how far the estimate left + top - topLeft lies from left: |top - topLeft|
    int towardsTop = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        towardsLeft += std::abs(Channel(top, shift) - Channel(topLeft, shift));
        towardsTop += std::abs(Channel(left, shift) - Channel(topLeft, shift));
    }
    return towardsLeft < towardsTop ? left : top;
}

// Works out a + b - c for each channel and clamps it, so that nothing spills into the next
// channel: 200 + 100 - 20 gives 255.
std::uint32_t ClampedAddSubtractFull(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        result |= static_cast<std::uint32_t>(Clamped(Channel(a, shift) + Channel(b, shift) - Channel(c, shift)))
                  << shift;
    }
    return result;
}

std::uint32_t ClampedAddSubtractHalf(std::uint32_t a, std::uint32_t b) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = Channel(a, shift);
        // The division rounds towards zero, which a shift would not: 10 and 13 give 10 + (-3 / 2)
        // = 9, where a shift would give 8.
        result |= static_cast<std::uint32_t>(Clamped(ca + (ca - Channel(b, shift)) / 2)) << shift;
    }
    return result;
}

// Adds the prediction `predict(left, above + x)` to each row[x] of [from, to): the left pixel, and the
// row above around the pixel above (its top-left, top and top-right neighbours).
template <class Predict>
void AddPredicted(std::uint32_t* row, const std::uint32_t* above, int from, int to, Predict predict) {
    // The left neighbour must already be restored, so each pixel depends on the one before and the
    // loop can't be reordered. from must be at least 1.
    for (int x = from; x < to; ++x) row[x] = AddPixels(row[x], predict(row[x - 1], above + x));
}

// The choice of mode is made outside the pixel loop; each lambda gets its own instance of
// AddPredicted.
void AddRun(int mode, std::uint32_t* row, const std::uint32_t* above, int from, int to) {
    using P = const std::uint32_t*;
    switch (mode) {
        case 1: return AddPredicted(row, above, from, to, [](std::uint32_t l, P) { return l; });
        case 2: return AddPredicted(row, above, from, to, [](std::uint32_t, P t) { return t[0]; });
        // At the last column t[1] is the extra entry above[width_], which Undo sets beforehand.
        case 3: return AddPredicted(row, above, from, to, [](std::uint32_t, P t) { return t[1]; });
        case 4: return AddPredicted(row, above, from, to, [](std::uint32_t, P t) { return t[-1]; });
        // The top weighs half, left and top-right a quarter each, rounding down at each step: left
        // 10, top-right 20 and top 40 give 15, then 27.
        case 5:
            return AddPredicted(row, above, from, to,
                                [](std::uint32_t l, P t) { return Average2(Average2(l, t[1]), t[0]); });
        case 6: return AddPredicted(row, above, from, to, [](std::uint32_t l, P t) { return Average2(l, t[-1]); });
        case 7: return AddPredicted(row, above, from, to, [](std::uint32_t l, P t) { return Average2(l, t[0]); });
        case 8: return AddPredicted(row, above, from, to, [](std::uint32_t, P t) { return Average2(t[-1], t[0]); });
        case 9: return AddPredicted(row, above, from, to, [](std::uint32_t, P t) { return Average2(t[0], t[1]); });
        case 10:
            return AddPredicted(row, above, from, to, [](std::uint32_t l, P t) {
                return Average2(Average2(l, t[-1]), Average2(t[0], t[1]));
            });
        case 11: return AddPredicted(row, above, from, to, [](std::uint32_t l, P t) { return Select(l, t[0], t[-1]); });
        case 12:
            return AddPredicted(row, above, from, to,
                                [](std::uint32_t l, P t) { return ClampedAddSubtractFull(l, t[0], t[-1]); });
        case 13:
            return AddPredicted(row, above, from, to, [](std::uint32_t l, P t) {
                return ClampedAddSubtractHalf(Average2(l, t[0]), t[-1]);
            });
        // Takes modes 0, 14 and 15, the rest of what 4 bits can hold.
        default: return AddPredicted(row, above, from, to, [](std::uint32_t, P) { return OpaqueBlack; });
    }
}

int SubSampled(int size, int bits) { return (size + (1 << bits) - 1) >> bits; }

}  // namespace

PredictorTransform::PredictorTransform(LosslessBits& bits, int width, int height)
    : width_(width), blockBits_(static_cast<int>(bits.Read(3)) + 2), blockColumns_(SubSampled(width, blockBits_)),
      above_(static_cast<std::size_t>(width) + 1) {
    const int blockRows = SubSampled(height, blockBits_);
    const std::size_t rowBytes = (static_cast<std::size_t>(blockColumns_) + 1) / 2;
    // The zero fill matters, as the modes are merged in with |= below.
    modes_.assign(rowBytes * static_cast<std::size_t>(blockRows), 0);
    CodedImage image(bits, blockColumns_, blockRows, false);
    for (int y = 0; y < blockRows; ++y) {
        const std::uint32_t* row = image.NextRow();
        std::uint8_t* modes = modes_.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < blockColumns_; ++x) {
            // An even column goes in the low half and an odd one in the high half: modes 5 and 11
            // make 0xB5.
            modes[x / 2] |= static_cast<std::uint8_t>(((row[x] >> 8) & 0xF) << ((x & 1) * 4));
        }
    }
}

// Finds the mode for the row that y_ stands at, so Undo must not advance y_ until its runs are
// done.
int PredictorTransform::Mode(int blockColumn) const {
    const std::size_t rowBytes = (static_cast<std::size_t>(blockColumns_) + 1) / 2;
    const std::uint8_t pair = modes_[rowBytes * static_cast<std::size_t>(y_ >> blockBits_) +
                                     static_cast<std::size_t>(blockColumn / 2)];
    return (pair >> ((blockColumn & 1) * 4)) & 0xF;
}

void PredictorTransform::Undo(std::uint32_t* row) {
    std::uint32_t* above = above_.data();
    if (y_ == 0) {
        // The first pixel has no neighbours and is predicted as opaque black, so a coded alpha of
        // 0 becomes 255.
        row[0] = AddPixels(row[0], OpaqueBlack);
        AddRun(1, row, above, 1, width_);
    } else {
        row[0] = AddPixels(row[0], above[0]);
        // Must follow the restoring of row[0] and precede the runs, which may read it as the last
        // column's top-right neighbour.
        above[width_] = row[0];
        const int blockWidth = 1 << blockBits_;
        // Column 0 is done, so the first run is a pixel short: with width 10 and blocks of 4 the
        // runs are 1 to 3, 4 to 7 and 8 to 9.
        for (int x = 1; x < width_;) {
            const int block = x >> blockBits_;
            const int end = std::min(width_, (block + 1) * blockWidth);
            AddRun(Mode(block), row, above, x, end);
            x = end;
        }
    }
    // Saved here because transforms undone after this one change the same row in place, while the
    // next prediction needs the pixels as they stand now.
    std::memcpy(above, row, static_cast<std::size_t>(width_) * 4);
    ++y_;
}

}  // namespace decoders::webp
