#pragma once
// A decoder's input, looked at from inside the decode: a stream buffer that hands out a file's bytes a
// piece at a time and calls `onRead` with the offset of each piece before handing it out (to note the
// heap in use, or to ask for a stop as a signal handler would), seeking where asked; and the heap in
// use, as the allocator counts it.

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator stands in for glibc's, whose figures then stay still.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testing_support {

class ProbingBuffer final : public std::streambuf {
public:
    ProbingBuffer(const std::string& bytes, std::size_t piece, std::function<void(std::size_t at)> onRead)
        : bytes_(bytes), piece_(piece), onRead_(std::move(onRead)) {}

protected:
    int_type underflow() override {
        if (at_ == bytes_.size()) return traits_type::eof();
        onRead_(at_);
        char* begin = const_cast<char*>(bytes_.data()) + at_;
        const std::size_t count = std::min(piece_, bytes_.size() - at_);
        at_ += count;
        setg(begin, begin, begin + count);
        return traits_type::to_int_type(*begin);
    }

    // A seek moves to where it points, and the next read there is a piece as any other.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override {
        const auto here = static_cast<off_type>(at_) - (egptr() - gptr());
        const off_type base = direction == std::ios_base::beg   ? 0
                              : direction == std::ios_base::cur ? here
                                                                : static_cast<off_type>(bytes_.size());
        return seekpos(pos_type(base + offset), which);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override {
        const auto at = static_cast<off_type>(position);
        if (at < 0 || at > static_cast<off_type>(bytes_.size())) return pos_type(off_type(-1));
        at_ = static_cast<std::size_t>(at);
        setg(nullptr, nullptr, nullptr);
        return position;
    }

private:
    const std::string& bytes_;
    std::size_t piece_;
    std::function<void(std::size_t)> onRead_;
    std::size_t at_ = 0;
};

// The bytes allocated and not yet freed.
inline std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace testing_support
