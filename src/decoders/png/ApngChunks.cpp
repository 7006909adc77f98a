/*
 * Reads chunks by their offset from where the file begins in the stream. Headers and checked data
 * both go through Read, which holds the range against the file's size and reports failure as
 * false; the CRC functions carry one running value from the name on to the data.
 */
#include "decoders/png/ApngChunks.h"

#include <zlib.h>

namespace decoders::png {
namespace {

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

ChunkFile::ChunkFile(std::istream& in, std::uint64_t fileSize) : in_(in), start_(in.tellg()), size_(fileSize) {}

bool ChunkFile::Read(std::uint64_t offset, unsigned char* into, std::size_t count) noexcept {
    // Subtracting avoids a sum that could wrap: of 100 bytes, 8 at offset 92 pass, 8 at 93 do not.
    if (start_ == std::istream::pos_type(-1) || offset > size_ || count > size_ - offset) return false;
    try {
        // A read that failed earlier leaves its error flags set, and the seek would fail on them.
        in_.clear();
        in_.seekg(start_ + static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(in_.gcount()) == count;
    } catch (...) {
        return false;
    }
}

std::optional<ChunkHeader> ChunkFile::HeaderAt(std::uint64_t offset) noexcept {
    unsigned char bytes[8];
    if (!Read(offset, bytes, sizeof bytes)) return std::nullopt;
    ChunkHeader header;
    header.at = offset;
    header.length = Uint32At(bytes);
    header.name = Uint32At(bytes + 4);
    if (header.length > 0x7FFFFFFFu) return std::nullopt;
    for (int i = 4; i < 8; ++i) {
        if (!IsLetter(bytes[i])) return std::nullopt;
    }
    return header;
}

bool ChunkFile::ReadChecked(const ChunkHeader& header, unsigned char* into) noexcept {
    unsigned char crc[4];
    if (!Read(header.DataAt(), into, header.length) || !Read(header.DataAt() + header.length, crc, sizeof crc)) {
        return false;
    }
    // `into` is already filled when the CRC proves wrong, so its bytes count only on true.
    return ChunkCrc(NameCrc(header.name), into, header.length) == Uint32At(crc);
}

std::uint32_t ChunkCrc(std::uint32_t crc, const unsigned char* bytes, std::size_t count) {
    return static_cast<std::uint32_t>(::crc32(crc, bytes, static_cast<uInt>(count)));
}

std::uint32_t NameCrc(std::uint32_t name) {
    const unsigned char letters[4] = {static_cast<unsigned char>(name >> 24), static_cast<unsigned char>(name >> 16),
                                      static_cast<unsigned char>(name >> 8), static_cast<unsigned char>(name)};
    return ChunkCrc(static_cast<std::uint32_t>(::crc32(0, nullptr, 0)), letters, sizeof letters);
}

}  // namespace decoders::png
