#pragma once
// The bytes of one chunk of a WebP file, read in order from their place in the file. A lossy picture's
// opacity (ALPH) comes before its bitstream (VP8): each is read by a source of its own, side by side,
// so that neither is held whole. Every read seeks first, so that the sources may take turns on one
// stream (the loader's keeps what it has buffered when a seek lands within it).

#include <cstddef>
#include <cstdint>
#include <istream>

#include "decoders/webp/lossless/ByteFeed.h"

namespace decoders::webp {

class ChunkSource final : public ByteFeed {
public:
    // `size` bytes at `offset` in the file that `in` reads, from its start.
    ChunkSource(std::istream& in, std::uint64_t offset, std::uint64_t size);

    // Up to `count` of the next bytes into `into`; fewer only at the chunk's end or the file's.
    std::size_t Read(std::uint8_t* into, std::size_t count) override;
    std::uint64_t Left() const override { return size_ - done_; }

private:
    std::istream& in_;
    std::uint64_t offset_;
    std::uint64_t size_;
    std::uint64_t done_ = 0;
};

}  // namespace decoders::webp
