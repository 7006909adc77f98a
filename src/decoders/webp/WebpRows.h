#pragma once
// Decodes a WebP bitstream (a still file, or one frame of an animation) with libwebp's incremental
// decoder, handing each row to a callback as soon as libwebp has finished it, in non-premultiplied RGBA.
//
// libwebp writes its output into one buffer of the whole picture, 400 MB for 10000 x 10000. That
// buffer is address space here, not memory: it is mapped without reserve, and the pages of the rows
// already handed out are given back after each piece of input, so that only the rows decoded from one
// piece are ever resident. (A lossless frame's own pixels, which libwebp keeps whole for its
// back-references, are another matter: a still lossless picture is therefore read by our own decoder,
// and only an animation's lossless first frame comes here.)

#include <cstddef>
#include <cstdint>
#include <functional>

#include <webp/decode.h>

namespace decoders::webp {

// One finished row: its index from the top and width * 4 bytes of R, G, B, A.
using RowSink = std::function<void(int row, const std::uint8_t* rgba)>;

class WebpRows {
public:
    // A width x height bitstream (both positive, as WebPGetFeatures gives them).
    WebpRows(int width, int height, RowSink sink);
    ~WebpRows();
    WebpRows(const WebpRows&) = delete;
    WebpRows& operator=(const WebpRows&) = delete;

    // Hands the bitstream's first `size` bytes, which the caller keeps (they may move between calls, and
    // grow), to libwebp, and the rows they finish to the sink. Returns true once the picture is
    // complete. Throws InvalidPicture when libwebp finds the data damaged.
    //
    // For a bitstream that libwebp must hold whole (a lossless one, one with several token partitions, or
    // one whose alpha libwebp decodes): in its own append mode it would copy all it holds into a buffer
    // grown by 4 KB at a time, once for every piece, hours for a lossless file of 200 MB.
    bool Update(const std::uint8_t* data, std::size_t size);
    // Hands libwebp the next `size` bytes of the bitstream, which it copies; for a lossy bitstream of
    // one token partition only (Vp8Partitions.h), which libwebp then lets go of as it reads on: it keeps
    // the first partition and the bytes of the macroblock it is in. A decoder is fed by Update or by
    // Append, never both.
    bool Append(const std::uint8_t* data, std::size_t size);

private:
    bool HandOut(VP8StatusCode status);
    void ReleaseBefore(int row);

    int width_;
    int height_;
    RowSink sink_;
    std::size_t stride_;
    std::size_t bytes_;
    std::uint8_t* output_ = nullptr;
    WebPDecoderConfig config_;  // libwebp keeps a pointer to its output, not a copy
    WebPIDecoder* decoder_ = nullptr;
    int handedOut_ = 0;         // rows given to the sink so far
    std::size_t released_ = 0;  // bytes of output_ given back, from its start
};

// How much of the file each Update or Append hands over at most: small enough that the rows one piece
// finishes stay few even for a picture that compresses well, large enough that libwebp's loop filter
// thread, which it waits for whenever a piece runs out, mostly runs beside the decoding (4 KB pieces
// took a third longer for a 12-megapixel photo).
inline constexpr std::size_t WebpPieceBytes = 32 * 1024;

}  // namespace decoders::webp
