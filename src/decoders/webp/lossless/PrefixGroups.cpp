/*
 * Reads the prefix code groups of an image into one block of tables and gives each kept group
 * pointers into it. The constructor works in two passes: it first appends tables and notes their
 * offsets, then, once the block has its final size, turns the offsets into pointers. The tables
 * must not grow or move after that.
 */
#include "decoders/webp/lossless/PrefixGroups.h"

#include <array>

#include "decoders/PictureFileError.h"

namespace decoders::webp {
namespace {

constexpr int CodesPerGroup = 5;
constexpr int LeastBitsPerGroup = 20;  // five codes of one symbol, 4 bits each
constexpr std::array<int, CodesPerGroup> AlphabetSizes = {256 + 24, 256, 256, 256, 40};

}  // namespace

PrefixGroups::PrefixGroups(LosslessBits& bits, int cacheBits, int count, const std::vector<int>& keptIndex) {
    // Refuses an impossible count before anything is allocated for it.
    if (bits.BitsLeft() < static_cast<std::uint64_t>(count) * LeastBitsPerGroup) throw InvalidPicture();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (keptIndex.empty() || keptIndex[static_cast<std::size_t>(i)] >= 0) ++kept;
    }
    std::vector<std::array<std::size_t, CodesPerGroup>> starts(static_cast<std::size_t>(kept));
    std::vector<std::uint8_t> lengths;
    for (int i = 0; i < count; ++i) {
        // A kept index must be below `kept`, as it selects the group's place in `starts`.
        const int index = keptIndex.empty() ? i : keptIndex[static_cast<std::size_t>(i)];
        for (int c = 0; c < CodesPerGroup; ++c) {
            int alphabet = AlphabetSizes[static_cast<std::size_t>(c)];
            if (c == 0 && cacheBits > 0) alphabet += 1 << cacheBits;
            ReadPrefixLengths(bits, alphabet, lengths);
            if (index >= 0) starts[static_cast<std::size_t>(index)][static_cast<std::size_t>(c)] = tables_.size();
            // A dropped group passes null: its lengths are still read, to reach the next group,
            // and checked, but add no table.
            if (!BuildPrefixTable(lengths, index >= 0 ? &tables_ : nullptr)) throw InvalidPicture();
        }
    }
    // Must come before the pointers are taken, because it may move the entries.
    tables_.shrink_to_fit();
    groups_.resize(static_cast<std::size_t>(kept));
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        PrefixGroup& group = groups_[g];
        const PrefixEntry* base = tables_.data();
        group.green = base + starts[g][0];
        group.red = base + starts[g][1];
        group.blue = base + starts[g][2];
        group.alpha = base + starts[g][3];
        group.distance = base + starts[g][4];
        // Only a code of one symbol has entries of 0 bits, and all its entries are alike, so the
        // first one tells.
        group.fixedRedBlueAlpha = group.red[0].bits == 0 && group.blue[0].bits == 0 && group.alpha[0].bits == 0;
        group.redBlueAlpha = (std::uint32_t{group.alpha[0].value} << 24) | (std::uint32_t{group.red[0].value} << 16) |
                             group.blue[0].value;
        // Green values from 256 up are not literals, so they cannot make a fixed pixel.
        group.fixedPixel = group.fixedRedBlueAlpha && group.green[0].bits == 0 && group.green[0].value < 256;
        group.pixel = group.redBlueAlpha | (std::uint32_t{group.green[0].value} << 8);
    }
}

}  // namespace decoders::webp
