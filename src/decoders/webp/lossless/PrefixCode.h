#pragma once
// The canonical prefix codes of a lossless WebP stream, decoded through a table: the first 8 bits of a
// code index a root of 256 entries; a longer code's root entry points to a second table for its
// remaining bits. A code's lengths come from the stream in one of the format's two ways (two symbols
// at most, or lengths coded with a code of their own); as libwebp, a code of one symbol takes no bits,
// whatever its length, and any other must be complete (Kraft's sum exactly 1).

#include <cstdint>
#include <span>
#include <vector>

#include "decoders/webp/lossless/LosslessBits.h"

namespace decoders::webp {

inline constexpr int PrefixRootBits = 8;
inline constexpr int LongestPrefixCode = 15;

struct PrefixEntry {
    std::uint16_t value;  // the symbol; in a root entry of a longer code, where its second table starts
    std::uint8_t bits;    // the code's bits at this level; in such a root entry, 8 + the second table's bits
};

// Appends the table of the code whose symbol i has lengths[i] bits (0: not in the code) to `tables`,
// or only checks the code when `tables` is null. False when no code has those lengths.
bool BuildPrefixTable(std::span<const std::uint8_t> lengths, std::vector<PrefixEntry>* tables);

// Reads the lengths of a code of `alphabetSize` symbols into `lengths` (resized to it). Throws
// InvalidPicture when they are damaged or the stream ends in them.
void ReadPrefixLengths(LosslessBits& bits, int alphabetSize, std::vector<std::uint8_t>& lengths);

// The symbol at the stream's next bits, by the table at `table`; at least 15 bits must be ready (Fill).
inline int DecodeSymbol(const PrefixEntry* table, LosslessBits& bits) {
    const std::uint32_t next = bits.Peek();
    PrefixEntry entry = table[next & 0xFF];
    if (entry.bits > PrefixRootBits) {
        bits.Skip(PrefixRootBits);
        entry = table[entry.value + ((next >> PrefixRootBits) & ((1U << (entry.bits - PrefixRootBits)) - 1))];
    }
    bits.Skip(entry.bits);
    return entry.value;
}

}  // namespace decoders::webp
