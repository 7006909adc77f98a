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
    // The same chunk's payload read from `feed` as the rows need it; `feed` outlives this.
    AlphaRows(ByteFeed& feed, int width, int height);
    AlphaRows(const AlphaRows&) = delete;
    AlphaRows& operator=(const AlphaRows&) = delete;

    // The next row's width bytes of opacity, valid until the next call; height times, then null.
    const std::uint8_t* NextRow();
    // No byte before this is read again.
    std::uint64_t BytesRead() const;

    // What the decoder holds, in bytes.
    std::size_t HeldBytes() const;

private:
    // The header byte's method, filter and preprocessing, and what the method needs; `rawBytes`: how
    // many bytes follow the header.
    void Begin(int header, std::uint64_t rawBytes);
    // A raw row's width bytes.
    const std::uint8_t* RawRow();

    const std::uint8_t* data_ = nullptr;  // in memory; null when fed
    ByteFeed* feed_ = nullptr;
    int width_;
    int height_;
    AlphaFilter filter_ = AlphaFilter::None;
    int rowsOut_ = 0;
    std::unique_ptr<FeedBuffer> fed_;      // a lossless-coded plane's, when fed
    std::unique_ptr<LosslessBits> bits_;   // a lossless-coded plane's
    std::unique_ptr<ImageStream> stream_;  // null: raw
    std::vector<std::uint8_t> coded_;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> above_;
};

}  // namespace decoders::webp
