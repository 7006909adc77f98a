/*
 * Delivers one chunk's bytes in order, seeking before each read to the chunk's offset plus the
 * count already delivered.
 */
#include "decoders/webp/ChunkSource.h"

#include <algorithm>

namespace decoders::webp {

ChunkSource::ChunkSource(std::istream& in, std::uint64_t offset, std::uint64_t size)
    : in_(in), offset_(offset), size_(size) {}

std::size_t ChunkSource::Read(std::uint8_t* into, std::size_t count) {
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, Left()));
    if (count == 0) return 0;
    // A read that ran into the file's end leaves failbit set, with which the seek would fail.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset_ + done_));
    in_.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    const auto got = static_cast<std::size_t>(in_.gcount());
    done_ += got;
    if (got < count) done_ = size_;  // the file ends early: nothing more comes
    return got;
}

}  // namespace decoders::webp
