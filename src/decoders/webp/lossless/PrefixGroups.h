#pragma once
// The prefix code groups of an entropy-coded image: five codes each (green with the copy lengths and
// the colour cache's indexes, red, blue, alpha, the copy distances), all tables in one block.
//
// What they cost: a table is 256 entries of 4 bytes (1 KB) and a second table for each run of codes
// longer than 8 bits, so a few KB a group; only the groups that the entropy image uses are kept (the
// others are read and checked, as libwebp does, and dropped), and each group takes at least 20 bits
// of the stream, so that a short stream cannot claim many.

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
