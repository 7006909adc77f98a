/*
 * Reads the header byte of an alpha plane, then yields its rows of opacity one by one from memory
 * or from a feed. Both constructors set up the source and leave the checks to Begin; NextRow
 * fetches a coded row, raw or from the green of the lossless stream, and undoes its filter against
 * the previous row. That dependence is why rows come strictly in order and two of them are kept.
 */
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
    : data_(data), width_(width), height_(height) {
    if (size == 0) throw InvalidPicture();
    const int method = data[0] & 3;
    if (method == LosslessMethod) bits_ = std::make_unique<LosslessBits>(data + 1, size - 1);
    Begin(data[0], size - 1);
}

AlphaRows::AlphaRows(ByteFeed& feed, int width, int height) : feed_(&feed), width_(width), height_(height) {
    std::uint8_t header = 0;
    if (feed.Read(&header, 1) != 1) throw InvalidPicture();
    if ((header & 3) == LosslessMethod) {
        fed_ = std::make_unique<FeedBuffer>(feed);
        bits_ = std::make_unique<LosslessBits>(*fed_);
    }
    // For a raw plane just the header has been taken by now, so Left() covers the whole plane; a
    // lossless one ignores this number.
    Begin(header, feed.Left());
}

void AlphaRows::Begin(int header, std::uint64_t rawBytes) {
    if (width_ <= 0 || height_ <= 0) throw InvalidPicture();
    const int method = header & 3;
    const int preprocessing = (header >> 4) & 3;
    // Methods 2 and 3, preprocessing above 1 and a nonzero top pair of bits are all refused. A
    // header of 0x09, for example, passes as method 1 with filter 2, vertical.
    if (method > LosslessMethod || preprocessing > LevelReduction || (header >> 6) != 0) throw InvalidPicture();
    filter_ = static_cast<AlphaFilter>((header >> 2) & 3);
    const auto w = static_cast<std::size_t>(width_);
    if (method == RawMethod) {
        // Checked once for the whole plane, which lets RawRow point into the data in memory
        // without a check per row.
        if (rawBytes < std::uint64_t{w} * static_cast<std::uint64_t>(height_)) throw InvalidPicture();
    } else {
        stream_ = std::make_unique<ImageStream>(*bits_, width_, height_);
    }
    if (method == LosslessMethod || feed_ != nullptr) coded_.resize(w);
    row_.resize(w);
    above_.resize(w);
}

const std::uint8_t* AlphaRows::RawRow() {
    const auto w = static_cast<std::size_t>(width_);
    // rowsOut_ still counts the finished rows here, since NextRow raises it after unfiltering.
    if (data_ != nullptr) return data_ + 1 + w * static_cast<std::size_t>(rowsOut_);
    std::size_t got = 0;
    while (got < w) {
        const std::size_t more = feed_->Read(coded_.data() + got, w - got);
        if (more == 0) throw InvalidPicture();  // the file ended within the plane
        got += more;
    }
    return coded_.data();
}

const std::uint8_t* AlphaRows::NextRow() {
    if (rowsOut_ == height_) return nullptr;
    const auto w = static_cast<std::size_t>(width_);
    const std::uint8_t* coded;
    if (stream_ == nullptr) {
        coded = RawRow();
    } else {
        const std::uint32_t* argb = stream_->NextRow();
        for (std::size_t x = 0; x < w; ++x) coded_[x] = static_cast<std::uint8_t>(argb[x] >> 8);
        coded = coded_.data();
    }
    // The last finished row becomes the one above, and the older buffer is reused for the new row.
    std::swap(row_, above_);
    Unfilter(filter_, rowsOut_ == 0 ? nullptr : above_.data(), coded, row_.data(), width_);
    ++rowsOut_;
    return row_.data();
}

std::uint64_t AlphaRows::BytesRead() const {
    if (stream_ != nullptr) return 1 + bits_->BytesRead();
    // Counts the header and the raw rows already handed out.
    return 1 + std::uint64_t{static_cast<std::size_t>(width_)} * static_cast<std::uint64_t>(rowsOut_);
}

std::size_t AlphaRows::HeldBytes() const {
    return (stream_ == nullptr ? 0 : stream_->HeldBytes()) + coded_.capacity() + row_.capacity() +
           above_.capacity();
}

}  // namespace decoders::webp
