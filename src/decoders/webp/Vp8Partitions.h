#pragma once
// How many token partitions a lossy (VP8) bitstream has, read from the header at the start of its first
// partition. With one, libwebp's incremental decoder reads the file's bytes in order and lets go of
// those it has read, so that the file can be handed over a piece at a time and need not be held;
// with more, each row's tokens lie in another part of the file, and libwebp needs all of it at once.

#include <cstddef>
#include <cstdint>

namespace decoders::webp {

// 1, 2, 4 or 8 for a key frame whose header lies within the `size` bytes at `vp8` (the VP8 chunk's
// payload); 0 when the bytes are no key frame or end before the count.
int Vp8TokenPartitions(const std::uint8_t* vp8, std::size_t size);

}  // namespace decoders::webp
