#pragma once
// Where a still WebP file keeps its picture: the RIFF container's VP8 or VP8L chunk, and a lossy
// picture's ALPH chunk before it. The reader needs them apart: libwebp is given the bitstream alone, in
// pieces, and the opacity comes from a reader of its own.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace decoders::webp {

struct WebpChunk {
    std::uint64_t offset = 0;  // of its payload, in the file
    std::uint64_t size = 0;
};

struct WebpStill {
    bool found = false;
    WebpChunk bitstream;  // VP8 or VP8L, or the whole file when it is a bare bitstream
    bool lossless = false;
    WebpChunk alpha;      // size 0 when the picture has no ALPH chunk
};

// Reads up to `count` bytes at `offset` in the file into `into`; how many it read.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* into, std::size_t count)>;

// Walks the chunks of a file of `fileSize` bytes, reading their headers only, up to the bitstream's.
// Not found: no still WebP (damaged, or a chunk runs past the file's end).
WebpStill LocateStill(const ReadAt& read, std::uint64_t fileSize);

}  // namespace decoders::webp
