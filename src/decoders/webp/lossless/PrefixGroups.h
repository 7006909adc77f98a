#pragma once
// The prefix code groups of an entropy-coded image: five codes each (green with the copy lengths and
// the colour cache's indexes, red, blue, alpha, the copy distances), all tables in one block.
//
// What they cost: a table is 256 entries of 4 bytes (1 KB), and a second table for each run of codes
// longer than 8 bits that share their first 8 bits, at most 16 entries more for each symbol of its
// alphabet (a second table of 2^k entries serves at least k + 1 codes); encoders' codes stay near the
// 1 KB, 5 KB a group. Only the groups that some block of the entropy image uses are kept, at most one
// a block and 65536 in all; the others are read and checked, as libwebp does, and dropped. Each group
// takes at least 20 bits of the stream (five codes of one symbol, 5 KB of tables): a hostile stream of
// 170 KB can make the decoder hold 330 MB of them (libwebp holds more for it).

#include <cstdint>
#include <vector>

#include "decoders/webp/lossless/LosslessBits.h"
#include "decoders/webp/lossless/PrefixCode.h"

namespace decoders::webp {

struct PrefixGroup {
    const PrefixEntry* green;
    const PrefixEntry* red;
    const PrefixEntry* blue;
    const PrefixEntry* alpha;
    const PrefixEntry* distance;
    // Red, blue and alpha are each a code of one symbol: a literal is its green alone, over these.
    bool fixedRedBlueAlpha;
    std::uint32_t redBlueAlpha;
    // Green too is one literal: every pixel is this one, and takes no bits.
    bool fixedPixel;
    std::uint32_t pixel;
};

class PrefixGroups {
public:
    // Reads `count` groups; group i is kept as keptIndex[i] when that is not negative (all are kept in
    // order when keptIndex is empty). `cacheBits` is the colour cache's size in bits, 0 for none.
    // Throws InvalidPicture.
    PrefixGroups(LosslessBits& bits, int cacheBits, int count, const std::vector<int>& keptIndex);
    PrefixGroups(const PrefixGroups&) = delete;
    PrefixGroups& operator=(const PrefixGroups&) = delete;

    const PrefixGroup& operator[](std::size_t i) const { return groups_[i]; }
    std::size_t HeldBytes() const {
        return tables_.capacity() * sizeof(PrefixEntry) + groups_.capacity() * sizeof(PrefixGroup);
    }

private:
    std::vector<PrefixEntry> tables_;
    std::vector<PrefixGroup> groups_;
};

}  // namespace decoders::webp
