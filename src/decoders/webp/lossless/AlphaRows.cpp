#include "decoders/webp/lossless/AlphaRows.h"

#include <utility>

#include "decoders/PictureFileError.h"

namespace decoders::webp {
namespace {

constexpr int RawMethod = 0;
constexpr int LosslessMethod = 1;
constexpr int LevelReduction = 1;  // the highest preprocessing there is

}  // namespace

AlphaRows::AlphaRows(const std::uint8_t* data, std::size_t size, int width, int height)
    : data_(data), size_(size), width_(width), height_(height), filter_(AlphaFilter::None),
      bits_(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0) {
    if (size == 0 || width <= 0 || height <= 0) throw InvalidPicture();
    const int header = data[0];
    const int method = header & 3;
    const int preprocessing = (header >> 4) & 3;
    if (method > LosslessMethod || preprocessing > LevelReduction || (header >> 6) != 0) throw InvalidPicture();
    filter_ = static_cast<AlphaFilter>((header >> 2) & 3);
    const auto w = static_cast<std::size_t>(width);
    if (method == RawMethod) {
        if (size - 1 < w * static_cast<std::size_t>(height)) throw InvalidPicture();
    } else {
        stream_ = std::make_unique<ImageStream>(bits_, width, height);
        coded_.resize(w);
    }
    row_.resize(w);
    above_.resize(w);
}

const std::uint8_t* AlphaRows::NextRow() {
    if (rowsOut_ == height_) return nullptr;
    const auto w = static_cast<std::size_t>(width_);
    const std::uint8_t* coded;
    if (stream_ == nullptr) {
        coded = data_ + 1 + w * static_cast<std::size_t>(rowsOut_);
    } else {
        const std::uint32_t* argb = stream_->NextRow();
        for (std::size_t x = 0; x < w; ++x) coded_[x] = static_cast<std::uint8_t>(argb[x] >> 8);
        coded = coded_.data();
    }
    std::swap(row_, above_);
    Unfilter(filter_, rowsOut_ == 0 ? nullptr : above_.data(), coded, row_.data(), width_);
    ++rowsOut_;
    return row_.data();
}

std::size_t AlphaRows::BytesRead() const {
    if (stream_ != nullptr) return 1 + bits_.BytesRead();
    return 1 + static_cast<std::size_t>(width_) * static_cast<std::size_t>(rowsOut_);
}

std::size_t AlphaRows::HeldBytes() const {
    return (stream_ == nullptr ? 0 : stream_->HeldBytes()) + coded_.capacity() + row_.capacity() +
           above_.capacity();
}

}  // namespace decoders::webp
