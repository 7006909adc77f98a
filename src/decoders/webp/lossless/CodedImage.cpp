/*
 * Decodes one prefix-coded image of a lossless WebP stream into ARGB pixels, a row per call. The
 * constructor reads, in stream order, the colour cache's size, the optional map from blocks to
 * prefix groups and the prefix codes; the map is itself such an image, read to its end by a nested
 * CodedImage on the same bit reader before the outer one goes on. NextRow then writes each pixel
 * to a window that back-references copy from, and keeps the colour cache in step. Copies may run
 * past a row's end, so what is left of one is carried to the next call.
 */
#include "decoders/webp/lossless/CodedImage.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "decoders/PictureFileError.h"

namespace decoders::webp {
namespace {

constexpr int LiteralCodes = 256;
constexpr int LengthCodes = 24;
constexpr int CacheCodesStart = LiteralCodes + LengthCodes;
constexpr int LargestCacheBits = 11;
constexpr std::uint32_t CacheHashFactor = 0x1E35A7BD;
constexpr int NearCodes = 120;

// The near neighbourhood's distance codes 1..120: (columns left, rows up).
constexpr std::array<std::array<std::int8_t, 2>, NearCodes> NearOffsets = {{
    {0, 1},  {1, 0},  {1, 1},  {-1, 1}, {0, 2},  {2, 0},  {1, 2},  {-1, 2}, {2, 1},  {-2, 1}, {2, 2},  {-2, 2},
    {0, 3},  {3, 0},  {1, 3},  {-1, 3}, {3, 1},  {-3, 1}, {2, 3},  {-2, 3}, {3, 2},  {-3, 2}, {0, 4},  {4, 0},
    {1, 4},  {-1, 4}, {4, 1},  {-4, 1}, {3, 3},  {-3, 3}, {2, 4},  {-2, 4}, {4, 2},  {-4, 2}, {0, 5},  {3, 4},
    {-3, 4}, {4, 3},  {-4, 3}, {5, 0},  {1, 5},  {-1, 5}, {5, 1},  {-5, 1}, {2, 5},  {-2, 5}, {5, 2},  {-5, 2},
    {4, 4},  {-4, 4}, {3, 5},  {-3, 5}, {5, 3},  {-5, 3}, {0, 6},  {6, 0},  {1, 6},  {-1, 6}, {6, 1},  {-6, 1},
    {2, 6},  {-2, 6}, {6, 2},  {-6, 2}, {4, 5},  {-4, 5}, {5, 4},  {-5, 4}, {3, 6},  {-3, 6}, {6, 3},  {-6, 3},
    {0, 7},  {7, 0},  {1, 7},  {-1, 7}, {5, 5},  {-5, 5}, {7, 1},  {-7, 1}, {4, 6},  {-4, 6}, {6, 4},  {-6, 4},
    {2, 7},  {-2, 7}, {7, 2},  {-7, 2}, {3, 7},  {-3, 7}, {7, 3},  {-7, 3}, {5, 6},  {-5, 6}, {6, 5},  {-6, 5},
    {8, 0},  {4, 7},  {-4, 7}, {7, 4},  {-7, 4}, {8, 1},  {8, 2},  {6, 6},  {-6, 6}, {8, 3},  {5, 7},  {-5, 7},
    {7, 5},  {-7, 5}, {8, 4},  {6, 7},  {-6, 7}, {7, 6},  {-7, 6}, {8, 5},  {7, 7},  {-7, 7}, {8, 6},  {8, 7},
}};

// A length or distance from its prefix symbol and the extra bits after it.
std::uint32_t PrefixValue(int symbol, LosslessBits& bits) {
    if (symbol < 4) return static_cast<std::uint32_t>(symbol) + 1;
    // Larger symbols cover ranges that double in size every two symbols: symbol 5 has 1 extra bit
    // and an offset of 6, so it stands for 7 or 8.
    const int extra = (symbol - 2) >> 1;
    const std::uint32_t offset = (2U + (static_cast<std::uint32_t>(symbol) & 1U)) << extra;
    return offset + bits.Read(extra) + 1;
}

std::uint64_t Distance(std::uint32_t code, int width) {
    // Codes above 120 are plain distances in reading order, shifted by 120. PrefixValue returns at
    // least 1, so the index code - 1 below cannot go under 0.
    if (code > NearCodes) return code - NearCodes;
    const auto& near = NearOffsets[code - 1];
    const std::int64_t distance = near[0] + std::int64_t{near[1]} * width;
    // An offset to the right in a narrow image can come out below 1: code 4, (-1, 1), gives 0 at
    // width 1, and becomes 1.
    return distance < 1 ? 1 : static_cast<std::uint64_t>(distance);
}

// Rounds up so that a partial block at the edge counts: 10 pixels in blocks of 4 need 3.
int SubSampled(int size, int bits) { return (size + (1 << bits) - 1) >> bits; }

}  // namespace

CodedImage::CodedImage(LosslessBits& bits, int width, int height, bool spatial)
    : bits_(bits), width_(width), height_(height),
      pixels_(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)) {
    if (bits_.Read(1) != 0) {
        const int cacheBits = static_cast<int>(bits_.Read(4));
        if (cacheBits < 1 || cacheBits > LargestCacheBits) throw InvalidPicture();
        cache_.assign(std::size_t{1} << cacheBits, 0);
        // The shift keeps the top cacheBits bits of a 32-bit hash, so an index always fits: 8 bits
        // give a shift of 24 and 256 entries.
        cacheShift_ = 32 - cacheBits;
    }
    const int cacheBits = cache_.empty() ? 0 : 32 - cacheShift_;
    int groupCount = 1;
    std::vector<int> keptIndex;
    // The nested image is built with spatial false and does not read this bit, so the nesting
    // stops at one level.
    if (spatial && bits_.Read(1) != 0) {
        blockBits_ = static_cast<int>(bits_.Read(3)) + 2;
        blockColumns_ = static_cast<std::size_t>(SubSampled(width, blockBits_));
        CodedImage blocks(bits_, static_cast<int>(blockColumns_), SubSampled(height, blockBits_), false);
        blockGroups_.reserve(blockColumns_ * static_cast<std::size_t>(blocks.Height()));
        for (int y = 0; y < blocks.Height(); ++y) {
            const std::uint32_t* row = blocks.NextRow();
            for (std::size_t x = 0; x < blockColumns_; ++x) {
                // The group number is 16 bits wide, with red as its high byte and green as its low
                // one.
                const auto group = static_cast<std::uint16_t>(row[x] >> 8);
                blockGroups_.push_back(group);
                groupCount = std::max(groupCount, group + 1);
            }
        }
        // Only the groups that some block uses are kept, numbered as they first appear.
        keptIndex.assign(static_cast<std::size_t>(groupCount), -1);
        int kept = 0;
        for (std::uint16_t& group : blockGroups_) {
            // Blocks with groups 5, 0, 5 are renumbered 0, 1, 0; groups that no block names keep
            // -1 in keptIndex.
            int& index = keptIndex[group];
            if (index < 0) index = kept++;
            group = static_cast<std::uint16_t>(index);
        }
    }
    groups_ = std::make_unique<PrefixGroups>(bits_, cacheBits, groupCount, keptIndex);
    if (blockGroups_.empty()) {
        blockGroups_.assign(1, 0);
        blockBits_ = 31;  // every position in block 0
        blockColumns_ = 1;
    }
    blockGroups_.shrink_to_fit();
    window_.assign(static_cast<std::size_t>(std::min<std::uint64_t>(pixels_, LosslessWindowPixels)), 0);
    // A picture that fits is stored whole and its positions are used unmasked. A larger one goes
    // round in a ring, where the mask replaces a modulo and so needs LosslessWindowPixels to be a
    // power of two.
    windowMask_ = pixels_ <= LosslessWindowPixels ? ~std::uint64_t{0} : LosslessWindowPixels - 1;
}

std::size_t CodedImage::HeldBytes() const {
    return window_.capacity() * 4 + cache_.capacity() * 4 + groups_->HeldBytes() + blockGroups_.capacity() * 2 +
           row_.capacity() * 4;
}

const std::uint32_t* CodedImage::NextRow() {
    const std::uint64_t rowStart = position_;
    const std::uint64_t rowEnd = rowStart + static_cast<std::uint64_t>(width_);
    if (rowEnd > pixels_) throw InvalidPicture();
    const auto y = static_cast<std::uint32_t>(rowStart / static_cast<std::uint64_t>(width_));
    std::uint32_t* const window = window_.data();
    const std::uint64_t mask = windowMask_;
    std::uint32_t* const cache = cache_.empty() ? nullptr : cache_.data();
    const int cacheShift = cacheShift_;
    const std::uint32_t blockMask = blockBits_ >= 31 ? ~0U : (1U << blockBits_) - 1;
    LosslessBits bits = bits_;  // a copy the compiler can keep in registers
    std::uint64_t at = rowStart;

    const auto copy = [&](std::uint64_t count, std::uint64_t distance) {
        // Goes pixel by pixel because the source may overlap the target: at distance 1 each step
        // reads the pixel just written, repeating it. A block copy would read pixels not yet
        // decoded.
        for (const std::uint64_t end = at + count; at < end; ++at) {
            const std::uint32_t pixel = window[(at - distance) & mask];
            window[at & mask] = pixel;
            if (cache != nullptr) cache[(pixel * CacheHashFactor) >> cacheShift] = pixel;
        }
    };

    // A copy can span several rows: at width 10, a length of 25 starting in column 7 fills 3
    // pixels, then 10, 10 and 2 in the following calls.
    if (pendingCopy_ != 0) {
        const std::uint64_t count = std::min(pendingCopy_, rowEnd - at);
        copy(count, pendingDistance_);
        pendingCopy_ -= count;
    }
    const PrefixGroup* group = GroupAt(static_cast<std::uint32_t>(at - rowStart), y);
    while (at < rowEnd) {
        const auto x = static_cast<std::uint32_t>(at - rowStart);
        if ((x & blockMask) == 0) group = GroupAt(x, y);
        if (group->fixedPixel) {
            // The rest of the block at once: the same pixel each time, and the same place in the cache.
            std::uint64_t end = rowEnd;
            // Setting the low bits of x finds the block's last column: for blocks of 8, x = 10
            // gives 15, so the run ends before column 16, or at the row's end if that is nearer.
            if (blockMask != ~0U) end = std::min<std::uint64_t>(end, rowStart + (x | blockMask) + 1);
            const std::uint32_t pixel = group->pixel;
            for (; at < end; ++at) window[at & mask] = pixel;
            if (cache != nullptr) cache[(pixel * CacheHashFactor) >> cacheShift] = pixel;
            continue;
        }
        bits.Fill();
        const int green = DecodeSymbol(group->green, bits);
        if (green < LiteralCodes) {
            std::uint32_t pixel;
            // When red, blue and alpha are fixed for the group, the green symbol is the only one
            // read for the pixel.
            if (group->fixedRedBlueAlpha) {
                pixel = group->redBlueAlpha | (static_cast<std::uint32_t>(green) << 8);
            } else {
                const auto red = static_cast<std::uint32_t>(DecodeSymbol(group->red, bits));
                bits.Fill();
                const auto blue = static_cast<std::uint32_t>(DecodeSymbol(group->blue, bits));
                const auto alpha = static_cast<std::uint32_t>(DecodeSymbol(group->alpha, bits));
                pixel = (alpha << 24) | (red << 16) | (static_cast<std::uint32_t>(green) << 8) | blue;
            }
            window[at & mask] = pixel;
            if (cache != nullptr) cache[(pixel * CacheHashFactor) >> cacheShift] = pixel;
            ++at;
        } else if (green < CacheCodesStart) {
            const std::uint64_t length = PrefixValue(green - LiteralCodes, bits);
            bits.Fill();
            const int distanceSymbol = DecodeSymbol(group->distance, bits);
            const std::uint64_t distance = Distance(PrefixValue(distanceSymbol, bits), width_);
            // Positions count from the image's start, so a copy may reach into earlier rows but
            // not before the first pixel. The length check also ensures that a pending copy is
            // used up by the last row.
            if (distance > at || length > pixels_ - at) throw InvalidPicture();
            const std::uint64_t count = std::min(length, rowEnd - at);
            copy(count, distance);
            if (count < length) {
                pendingCopy_ = length - count;
                pendingDistance_ = distance;
            } else if (at < rowEnd) {
                // A copy can end inside a block whose left edge the loop never visited, so the
                // lookup at the top of the loop would miss the change of group.
                group = GroupAt(static_cast<std::uint32_t>(at - rowStart), y);
            }
        } else {
            // The green code's alphabet ends with the cache's indexes.
            const std::uint32_t pixel = cache[green - CacheCodesStart];
            window[at & mask] = pixel;
            // This changes something only for an entry not set so far: it reads as 0, and pixel 0
            // belongs in slot 0 whatever index was coded. Any other entry already sits in its own
            // slot.
            cache[(pixel * CacheHashFactor) >> cacheShift] = pixel;
            ++at;
        }
    }
    // Tested once a row rather than at each symbol, before the row is returned. After a throw,
    // position_ and bits_ still stand at the row's start while the window and cache have moved on,
    // so decoding cannot be resumed.
    if (bits.Overrun()) throw InvalidPicture();
    bits_ = bits;
    position_ = rowEnd;

    // In a ring of 16 pixels, the fourth row of width 5 starts at position 15: 1 pixel lies at the
    // end and 4 at the start, and row_ joins them.
    const std::size_t first = static_cast<std::size_t>(rowStart & mask);
    const auto width = static_cast<std::size_t>(width_);
    if (first + width <= window_.size()) return window + first;
    // The row wraps around the window's end.
    row_.resize(width);
    const std::size_t head = window_.size() - first;
    std::memcpy(row_.data(), window + first, head * 4);
    std::memcpy(row_.data() + head, window, (width - head) * 4);
    return row_.data();
}

}  // namespace decoders::webp
