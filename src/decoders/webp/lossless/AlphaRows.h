#pragma once
// The opacity of a lossy WebP picture from its ALPH chunk, a row at a time, where libwebp keeps the
// whole alpha plane (1 byte a pixel). The chunk's first byte says how the plane is coded: raw or as a
// lossless image stream whose green is the opacity (ImageStream.h, what it holds), then filtered
// (AlphaFilters.h); a level reduction by the encoder needs nothing of the decoder (libwebp's optional
// dithering of it is off by default, and dwebp's). Holds two rows besides.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "decoders/webp/lossless/AlphaFilters.h"
#include "decoders/webp/lossless/ImageStream.h"
#include "decoders/webp/lossless/LosslessBits.h"

namespace decoders::webp {

// The opacity of a lossy picture: an ALPH chunk's payload (header byte, then raw or lossless-coded
// data, filtered none/horizontal/vertical/gradient), for the width x height of its VP8 frame. The
// caller keeps `data` alive. Throws InvalidPicture on a bad header, and later from NextRow on damage
// or data cut short.
class AlphaRows {
public:
    AlphaRows(const std::uint8_t* data, std::size_t size, int width, int height);
    AlphaRows(const AlphaRows&) = delete;
    AlphaRows& operator=(const AlphaRows&) = delete;

    // The next row's width bytes of opacity, valid until the next call; height times, then null.
    const std::uint8_t* NextRow();
    // No byte before this is read again.
    std::size_t BytesRead() const;

    // What the decoder holds, in bytes.
    std::size_t HeldBytes() const;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    int width_;
    int height_;
    AlphaFilter filter_;
    int rowsOut_ = 0;
    LosslessBits bits_;
    std::unique_ptr<ImageStream> stream_;  // null: raw
    std::vector<std::uint8_t> coded_;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> above_;
};

}  // namespace decoders::webp
