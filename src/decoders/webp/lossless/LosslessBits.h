#pragma once
// The bits of a lossless WebP stream, least significant first, as the format reads them. A 64-bit
// window is refilled 8 bytes at a time; past the end it is filled with zeros, and Overrun() says once
// any of those has been taken, so that the decoders need not test the end at every symbol: they check
// it after each row and after each header, which a stream cut short then fails.
//
// The bytes are in memory, or come from a feed a buffer at a time (ByteFeed.h).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decoders/webp/lossless/ByteFeed.h"

namespace decoders::webp {

class LosslessBits {
public:
    LosslessBits(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { Refill(); }
    // The bytes that `feed`, which outlives this, reads on as they are needed.
    explicit LosslessBits(FeedBuffer& feed) : feed_(&feed), data_(feed.Data()) { Refill(); }

    // At least 32 bits ready to Peek.
    void Fill() {
        if (count_ < 32) Refill();
    }
    // The next bits, the first in the lowest; valid as far as Fill made them.
    std::uint32_t Peek() const { return static_cast<std::uint32_t>(window_); }
    void Skip(int n) {
        window_ >>= n;
        count_ -= n;
    }
    // The next n bits (n at most 32) as a number.
    std::uint32_t Read(int n) {
        Fill();
        const auto value = static_cast<std::uint32_t>(window_ & ((std::uint64_t{1} << n) - 1));
        Skip(n);
        return value;
    }

    // Some bit past the data's end has been taken.
    bool Overrun() const { return padding_ > static_cast<std::uint64_t>(count_); }
    // The bits not yet taken.
    std::uint64_t BitsLeft() const {
        if (Overrun()) return 0;
        const std::uint64_t bytes = size_ - next_ + (feed_ != nullptr ? feed_->Left() : 0);
        return bytes * 8 + static_cast<std::uint64_t>(count_) - padding_;
    }
    // Every byte before this one is in the window or taken: none is read from the data again.
    std::uint64_t BytesRead() const { return base_ + next_; }

private:
    // The bytes not yet loaded and the feed's next; the feed is let go of once it has given all it has.
    void Reload() {
        base_ += next_;
        size_ = feed_->Reload(next_, size_);
        data_ = feed_->Data();
        next_ = 0;
        if (feed_->Ended()) feed_ = nullptr;
    }

    void Refill() {
        if (next_ + 8 > size_ && feed_ != nullptr) Reload();
        if (next_ + 8 <= size_) {
            std::uint64_t word;
            std::memcpy(&word, data_ + next_, 8);
            if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
            const int bytes = (63 - count_) >> 3;
            window_ |= word << count_;
            count_ += bytes * 8;
            window_ &= ~std::uint64_t{0} >> (64 - count_);  // only whole bytes, so the next load fits on top
            next_ += static_cast<std::size_t>(bytes);
            return;
        }
        while (count_ <= 56) {
            if (next_ < size_) {
                window_ |= static_cast<std::uint64_t>(data_[next_++]) << count_;
            } else {
                padding_ += 8;
            }
            count_ += 8;
        }
    }

    FeedBuffer* feed_ = nullptr;  // null for bytes in memory, and once the feed has ended
    const std::uint8_t* data_;
    std::size_t size_ = 0;
    std::uint64_t base_ = 0;     // where data_ begins in the stream
    std::size_t next_ = 0;       // the next byte to load
    std::uint64_t window_ = 0;   // the loaded bits not yet taken, the next lowest
    int count_ = 0;              // how many
    std::uint64_t padding_ = 0;  // zeros loaded past the end, all at the window's top
};

}  // namespace decoders::webp
