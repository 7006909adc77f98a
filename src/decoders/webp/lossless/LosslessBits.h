#pragma once
// The bits of a lossless WebP stream, least significant first, as the format reads them. A 64-bit
// window is refilled 8 bytes at a time; past the end it is filled with zeros, and Overrun() says once
// any of those has been taken, so that the decoders need not test the end at every symbol: they check
// it after each row and after each header, which a stream cut short then fails.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace decoders::webp {

class LosslessBits {
public:
    LosslessBits(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { Refill(); }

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
        return Overrun() ? 0 : (size_ - next_) * 8 + static_cast<std::uint64_t>(count_) - padding_;
    }
    // Every byte before this one is in the window or taken: none is read from the data again.
    std::size_t BytesRead() const { return next_; }

private:
    void Refill() {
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

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;       // the next byte to load
    std::uint64_t window_ = 0;   // the loaded bits not yet taken, the next lowest
    int count_ = 0;              // how many
    std::uint64_t padding_ = 0;  // zeros loaded past the end, all at the window's top
};

}  // namespace decoders::webp
