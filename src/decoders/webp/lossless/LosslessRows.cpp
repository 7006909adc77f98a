/*
 * Turns a VP8L bitstream into rows of R, G, B, A bytes. Either constructor sets up the bit reader
 * and then lets ReadHeader check the header and build the ImageStream, which goes on reading from
 * the same bits_. NextRow pulls one ARGB row from it and reorders the channels into a buffer
 * reused for each row.
 */
#include "decoders/webp/lossless/LosslessRows.h"

#include <bit>
#include <cstring>
#include <memory>

#include "decoders/PictureFileError.h"

namespace decoders::webp {
namespace {

constexpr std::uint8_t Signature = 0x2F;

}  // namespace

LosslessRows::LosslessRows(const std::uint8_t* data, std::size_t size) : bits_(data, size) { ReadHeader(); }

LosslessRows::LosslessRows(ByteFeed& feed)
    : fed_(std::make_unique<FeedBuffer>(feed)), bits_(*fed_) {
    ReadHeader();
}

void LosslessRows::ReadHeader() {
    if (bits_.Read(8) != Signature) throw InvalidPicture();
    // Sizes are stored less one in 14 bits, so each lies between 1 and 16384 and is never zero.
    width_ = static_cast<int>(bits_.Read(14)) + 1;
    height_ = static_cast<int>(bits_.Read(14)) + 1;
    alphaUsed_ = bits_.Read(1) != 0;
    if (bits_.Read(3) != 0 || bits_.Overrun()) throw InvalidPicture();  // the only version there is
    stream_ = std::make_unique<ImageStream>(bits_, width_, height_);
    rgba_.resize(static_cast<std::size_t>(width_) * 4);
}

const std::uint8_t* LosslessRows::NextRow() {
    const std::uint32_t* argb = stream_->NextRow();
    if (argb == nullptr) return nullptr;
    std::uint8_t* out = rgba_.data();
    const int width = width_;  // not read again after each store
    if constexpr (std::endian::native == std::endian::little) {
        // R, G, B, A in memory is one word with red lowest: ARGB with red and blue swapped.
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = argb[x];
            // For example 0x80112233 becomes 0x80332211, stored lowest byte first as 11 22 33 80.
            const std::uint32_t rgba = (pixel & 0xFF00FF00U) | ((pixel >> 16) & 0xFFU) | ((pixel & 0xFFU) << 16);
            std::memcpy(out + 4 * x, &rgba, 4);
        }
    } else {
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t pixel = argb[x];
            out[0] = static_cast<std::uint8_t>(pixel >> 16);
            out[1] = static_cast<std::uint8_t>(pixel >> 8);
            out[2] = static_cast<std::uint8_t>(pixel);
            out[3] = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
    return rgba_.data();
}

}  // namespace decoders::webp
