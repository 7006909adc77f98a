/*
 * Serves stream reads from a file descriptor through one 8192-byte window, refilled by positioned
 * reads. The file offset of the next byte is derived from the window's start and the get pointer,
 * so whatever moves one must keep the other in step. Seeking reads nothing; the next read fetches
 * from the new place.
 */
#include "decoders/DescriptorStreamBuffer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace decoders {

DescriptorStreamBuffer::DescriptorStreamBuffer(int descriptor) : descriptor_(descriptor) { EmptyAt(0); }

std::uint64_t DescriptorStreamBuffer::Position() const {
    return bufferOffset_ + static_cast<std::uint64_t>(gptr() - eback());
}

void DescriptorStreamBuffer::EmptyAt(std::uint64_t offset) {
    bufferOffset_ = offset;
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

std::streamsize DescriptorStreamBuffer::ReadAt(std::uint64_t offset, char* target, std::streamsize count) const {
    std::streamsize done = 0;
    while (done < count) {
        const std::uint64_t at = offset + static_cast<std::uint64_t>(done);
        // An offset beyond off_t would turn negative in the cast below, so it counts as the end of
        // the file.
        if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;
        const ssize_t n = ::pread(descriptor_, target + done, static_cast<std::size_t>(count - done),
                                  static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        // End of file and a read error both end the loop, so callers see either as a short count.
        if (n <= 0) break;
        done += n;
    }
    return done;
}

DescriptorStreamBuffer::int_type DescriptorStreamBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::uint64_t position = Position();
    const std::streamsize n = ReadAt(position, buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    bufferOffset_ = position;
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return n > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize DescriptorStreamBuffer::xsgetn(char* target, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        if (gptr() == egptr()) {
            // Reached only once the window is drained, so buffered bytes go out first. With 100
            // buffered, a read of 10000 copies those and fetches 9900 directly; a read of 8200
            // leaves 8100, which goes through the window.
            if (count - done >= static_cast<std::streamsize>(buffer_.size())) {
                const std::uint64_t position = Position();
                const std::streamsize n = ReadAt(position, target + done, count - done);
                EmptyAt(position + static_cast<std::uint64_t>(n));
                return done + n;
            }
            if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
        }
        const std::streamsize chunk = std::min<std::streamsize>(count - done, egptr() - gptr());
        std::memcpy(target + done, gptr(), static_cast<std::size_t>(chunk));
        gbump(static_cast<int>(chunk));
        done += chunk;
    }
    return done;
}

DescriptorStreamBuffer::pos_type DescriptorStreamBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                                 std::ios_base::openmode which) {
    const pos_type failed(off_type(-1));
    if (!(which & std::ios_base::in)) return failed;
    off_type base = 0;
    if (direction == std::ios_base::cur) {
        base = static_cast<off_type>(Position());
    } else if (direction == std::ios_base::end) {
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0) return failed;
        base = static_cast<off_type>(status.st_size);
    }
    // The base is not negative, so only a positive offset can overflow; comparing before adding
    // avoids that.
    if (offset < 0 ? base + offset < 0 : base > std::numeric_limits<off_type>::max() - offset) return failed;
    const auto target = static_cast<std::uint64_t>(base + offset);
    const auto buffered = static_cast<std::uint64_t>(egptr() - eback());
    // The window's end counts as inside: with 8192 bytes from offset 8192, a seek to 10000 moves
    // the pointer to 1808, and one to 16384 leaves nothing to read, so the next read refills from
    // there.
    if (target >= bufferOffset_ && target - bufferOffset_ <= buffered) {
        setg(eback(), eback() + (target - bufferOffset_), egptr());
    } else {
        EmptyAt(target);
    }
    return pos_type(static_cast<off_type>(target));
}

DescriptorStreamBuffer::pos_type DescriptorStreamBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace decoders
