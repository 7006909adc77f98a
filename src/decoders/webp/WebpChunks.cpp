/*
 * Finds the bitstream by stepping from chunk header to chunk header through the caller's read
 * function, noting an ALPH chunk on the way and stopping at the first VP8 or VP8L chunk. Each
 * failure returns early with `found` still false, though `alpha` may already be filled, so `found`
 * has to be tested first.
 */
#include "decoders/webp/WebpChunks.h"

#include <algorithm>
#include <cstring>

namespace decoders::webp {
namespace {

// Put together byte by byte, so the host's byte order and the alignment do not matter: 10 01 00 00
// (hex) gives 0x110, or 272.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool Is(const std::uint8_t* p, const char* fourcc) { return std::memcmp(p, fourcc, 4) == 0; }

constexpr std::uint64_t RiffHeaderBytes = 12;
constexpr std::uint64_t ChunkHeaderBytes = 8;
constexpr std::uint8_t LosslessSignature = 0x2f;

}  // namespace

WebpStill LocateStill(const ReadAt& read, std::uint64_t fileSize) {
    WebpStill still;
    std::uint8_t header[RiffHeaderBytes];
    if (read(0, header, RiffHeaderBytes) != RiffHeaderBytes) return still;
    if (!Is(header, "RIFF")) {
        // A bare VP8 or VP8L bitstream, which libwebp reads too.
        still.found = true;
        still.bitstream = {0, fileSize};
        // Only the first byte is looked at; anything but the signature counts as lossy.
        still.lossless = header[0] == LosslessSignature;
        return still;
    }
    if (!Is(header + 8, "WEBP")) return still;
    // The RIFF size may claim more than the file holds; the chunks must lie within both.
    const std::uint64_t end = std::min<std::uint64_t>(fileSize, std::uint64_t{Le32(header + 4)} + 8);
    std::uint64_t at = RiffHeaderBytes;
    while (at + ChunkHeaderBytes <= end) {
        std::uint8_t chunkHeader[ChunkHeaderBytes];
        if (read(at, chunkHeader, ChunkHeaderBytes) != ChunkHeaderBytes) return still;
        const WebpChunk chunk{at + ChunkHeaderBytes, Le32(chunkHeader + 4)};
        // The sum is taken in 64 bits, so a size near 4 GB cannot wrap round and pass.
        if (chunk.offset + chunk.size > end) return still;
        if (Is(chunkHeader, "VP8 ") || Is(chunkHeader, "VP8L")) {
            still.found = true;
            still.bitstream = chunk;
            still.lossless = Is(chunkHeader, "VP8L");
            return still;
        }
        if (Is(chunkHeader, "ALPH")) still.alpha = chunk;
        // A payload of 5 bytes at 20 ends at 25, and the next header is at 26.
        at = chunk.offset + chunk.size + (chunk.size & 1);  // chunks are padded to an even size
    }
    return still;
}

}  // namespace decoders::webp
