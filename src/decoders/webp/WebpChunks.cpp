#include "decoders/webp/WebpChunks.h"

#include <algorithm>
#include <cstring>

namespace decoders::webp {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool Is(const std::uint8_t* p, const char* fourcc) { return std::memcmp(p, fourcc, 4) == 0; }

constexpr std::uint64_t RiffHeaderBytes = 12;
constexpr std::uint64_t ChunkHeaderBytes = 8;
constexpr std::uint8_t LosslessSignature = 0x2f;

}  // namespace

WebpStill LocateStill(const std::uint8_t* bytes, std::size_t have, std::uint64_t fileSize) {
    WebpStill still;
    if (have < RiffHeaderBytes) {
        still.found = have < fileSize ? WebpStill::Found::NeedMore : WebpStill::Found::No;
        return still;
    }
    if (!Is(bytes, "RIFF")) {
        // A bare VP8 or VP8L bitstream, which libwebp reads too.
        still.found = WebpStill::Found::Yes;
        still.bitstream = {0, fileSize};
        still.lossless = bytes[0] == LosslessSignature;
        return still;
    }
    if (!Is(bytes + 8, "WEBP")) {
        still.found = WebpStill::Found::No;
        return still;
    }
    // The RIFF size may claim more than the file holds; the chunks must lie within both.
    const std::uint64_t end = std::min<std::uint64_t>(fileSize, std::uint64_t{Le32(bytes + 4)} + 8);
    std::uint64_t at = RiffHeaderBytes;
    for (;;) {
        if (at + ChunkHeaderBytes > end) {
            still.found = WebpStill::Found::No;
            return still;
        }
        if (at + ChunkHeaderBytes > have) {
            still.found = WebpStill::Found::NeedMore;
            return still;
        }
        const std::uint8_t* header = bytes + at;
        const WebpChunk chunk{at + ChunkHeaderBytes, Le32(header + 4)};
        if (chunk.offset + chunk.size > end) {
            still.found = WebpStill::Found::No;
            return still;
        }
        if (Is(header, "VP8 ") || Is(header, "VP8L")) {
            still.found = WebpStill::Found::Yes;
            still.bitstream = chunk;
            still.lossless = Is(header, "VP8L");
            return still;
        }
        if (Is(header, "ALPH")) still.alpha = chunk;
        at = chunk.offset + chunk.size + (chunk.size & 1);  // chunks are padded to an even size
    }
}

}  // namespace decoders::webp
