#pragma once
// What every part of the bitmap reader needs of the file's bytes: its little-endian fields, reads of an
// exact length at an offset, and the one error that a damaged or truncated file raises.

#include <cstdint>
#include <istream>

#include "decoders/PictureFileError.h"

namespace decoders::bitmap {

[[noreturn]] inline void Invalid() { throw PictureFileError(InvalidBitmapText); }

inline std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads exactly n bytes at `offset` or reports the file as damaged.
inline void ReadAt(std::istream& in, std::uint64_t offset, unsigned char* buffer, std::uint64_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(n));
    if (!in || static_cast<std::uint64_t>(in.gcount()) != n) Invalid();
}

}  // namespace decoders::bitmap
