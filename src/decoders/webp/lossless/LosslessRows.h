#pragma once
// A lossless WebP picture decoded by our own decoder a row at a time, in bounded memory, where libwebp
// keeps the whole decoded picture (4 bytes a pixel). What it holds: the window of back references,
// 4 MB at most (CodedImage.h), the transforms' small images (PredictorTransform.h, ColourTransform.h:
// for blocks of 4 x 4, the smallest, at most 1/32 and 3/16 byte a pixel; encoders choose blocks of
// 16 x 16 or more), the entropy image's 2 bytes a block, the prefix codes (PrefixGroups.h) and a few
// rows. The pixels are libwebp's (as dwebp writes them).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "decoders/webp/lossless/ImageStream.h"
#include "decoders/webp/lossless/LosslessBits.h"

namespace decoders::webp {

// A VP8L bitstream (a VP8L chunk's payload, from its signature byte 0x2f), decoded a row at a time.
// The caller keeps `data` alive. Throws decoders::InvalidPicture (decoders/PictureFileError.h) on a
// bad header, and later from NextRow on damage or a stream cut short.
class LosslessRows {
public:
    LosslessRows(const std::uint8_t* data, std::size_t size);
    // The same bitstream read from `feed` as the rows need it; `feed` outlives this.
    explicit LosslessRows(ByteFeed& feed);
    LosslessRows(const LosslessRows&) = delete;
    LosslessRows& operator=(const LosslessRows&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool AlphaUsed() const { return alphaUsed_; }  // the header's alpha_is_used bit, a hint
    // The next row: width * 4 bytes R, G, B, A (not premultiplied), valid until the next call; Height()
    // times, then null.
    const std::uint8_t* NextRow();
    // No byte before this is read again (lets the caller drop pages).
    std::uint64_t BytesRead() const { return bits_.BytesRead(); }

    // What the decoder holds, in bytes, and its window of back references, in pixels.
    std::size_t HeldBytes() const { return stream_->HeldBytes() + rgba_.capacity(); }
    std::size_t WindowPixels() const { return stream_->WindowPixels(); }

private:
    void ReadHeader();

    std::unique_ptr<FeedBuffer> fed_;  // when fed
    LosslessBits bits_;
    int width_ = 0;
    int height_ = 0;
    bool alphaUsed_ = false;
    std::unique_ptr<ImageStream> stream_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace decoders::webp
