#pragma once
// Where a still WebP file keeps its picture: the RIFF container's VP8 or VP8L chunk, and a lossy
// picture's ALPH chunk before it. The reader needs them apart: libwebp is given the bitstream alone, in
// pieces, and the opacity comes from a reader of its own.

#include <cstddef>
#include <cstdint>

namespace decoders::webp {

struct WebpChunk {
    std::uint64_t offset = 0;  // of its payload, in the file
    std::uint64_t size = 0;
};

struct WebpStill {
    enum class Found { Yes, NeedMore, No };
    Found found = Found::NeedMore;
    WebpChunk bitstream;  // VP8 or VP8L, or the whole file when it is a bare bitstream
    bool lossless = false;
    WebpChunk alpha;      // size 0 when the picture has no ALPH chunk
};

// Walks the chunks in the file's first `have` bytes (of `fileSize` in all) up to the bitstream's
// chunk header. NeedMore: the bytes end before it; No: no still WebP (damaged, or a chunk runs past the
// file's end).
WebpStill LocateStill(const std::uint8_t* bytes, std::size_t have, std::uint64_t fileSize);

}  // namespace decoders::webp
