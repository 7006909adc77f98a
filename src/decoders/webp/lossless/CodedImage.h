#pragma once
// An entropy-coded image of a lossless WebP stream (the picture's own pixels before its transforms
// are undone, or one of the small images that describe them), decoded a row at a time.
//
// A copy reaches at most 1048456 pixels back (its largest distance code; the codes of the near
// neighbourhood reach 7 rows and 8 pixels), so the decoded pixels live in a window of 2^20 pixels,
// 4 MB, or of the whole image when that is smaller; a copy may run on across rows, and goes on in the
// next one. The colour cache holds 4 bytes for each of its up to 2048 entries. The main image may
// pick its prefix codes by blocks (its entropy image): 2 bytes a block, at most 1/16 of the pixels
// (blocks of 4 x 4), 12.5 MB for 10000 x 10000, though encoders choose far larger blocks.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "decoders/webp/lossless/LosslessBits.h"
#include "decoders/webp/lossless/PrefixGroups.h"

namespace decoders::webp {

inline constexpr std::size_t LosslessWindowPixels = std::size_t{1} << 20;

class CodedImage {
public:
    // Reads the image's header from `bits`, which it goes on reading from in NextRow: the colour cache,
    // the entropy image when `spatial` (only the main image has one), the prefix codes. A width x
    // height image, both positive. Throws InvalidPicture.
    CodedImage(LosslessBits& bits, int width, int height, bool spatial);
    CodedImage(const CodedImage&) = delete;
    CodedImage& operator=(const CodedImage&) = delete;

    // The next row's width pixels, ARGB, valid until the next call; Height() times. Throws
    // InvalidPicture on damage or when the stream ends early.
    const std::uint32_t* NextRow();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The window's size in pixels.
    std::size_t WindowPixels() const { return window_.size(); }
    std::size_t HeldBytes() const;

private:
    const PrefixGroup* GroupAt(std::uint32_t x, std::uint32_t y) const {
        return &(*groups_)[blockGroups_[(y >> blockBits_) * blockColumns_ + (x >> blockBits_)]];
    }

    LosslessBits& bits_;
    int width_;
    int height_;
    std::uint64_t pixels_;
    std::vector<std::uint32_t> window_;
    std::uint64_t windowMask_;  // a position's place in the window
    std::vector<std::uint32_t> cache_;
    int cacheShift_ = 0;
    std::unique_ptr<PrefixGroups> groups_;
    std::vector<std::uint16_t> blockGroups_;  // empty: one group for the whole image
    int blockBits_ = 0;
    std::size_t blockColumns_ = 0;
    std::vector<std::uint32_t> row_;  // a row that wraps around the window's end
    std::uint64_t position_ = 0;      // pixels decoded
    std::uint64_t pendingCopy_ = 0;   // of a copy that ran past the last row's end
    std::uint64_t pendingDistance_ = 0;
};

}  // namespace decoders::webp
