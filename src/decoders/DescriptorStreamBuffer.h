#pragma once
// The bitmap reader's std::istream over an open file descriptor. Every read is a positioned read
// (pread), so the descriptor's own offset is never used; a seek within the bytes already buffered keeps
// them, which suits the reader's many small reads of nearby pixels, and a large read goes straight into
// the caller's memory.

#include <array>
#include <cstdint>
#include <streambuf>

namespace decoders {

class DescriptorStreamBuffer final : public std::streambuf {
public:
    // The descriptor stays owned by the caller and must outlive this buffer.
    explicit DescriptorStreamBuffer(int descriptor);

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* target, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    std::uint64_t Position() const;
    // Reads up to `count` bytes at `offset`; fewer only at the end of the file or on an error.
    std::streamsize ReadAt(std::uint64_t offset, char* target, std::streamsize count) const;
    void EmptyAt(std::uint64_t offset);

    int descriptor_;
    std::uint64_t bufferOffset_ = 0;  // where in the file the buffer's first byte is
    std::array<char, 8192> buffer_;
};

}  // namespace decoders
