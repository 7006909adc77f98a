#pragma once
// The chunks of an animated PNG as the APNG reader walks them itself: Debian's libpng knows nothing of
// acTL, fcTL and fdAT, so the reader finds its chunks by their headers, reads the few bytes of its
// control chunks with their CRC checked, and hands libpng only what a PNG of one frame holds
// (ApngFrameStream.h). The file is read where each chunk lies, by seeking, never held.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>

namespace decoders::png {

// A chunk's name as the file stores it, the first letter in the high byte.
constexpr std::uint32_t ChunkName(const char (&letters)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(letters[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[3]));
}
inline constexpr std::uint32_t Idat = ChunkName("IDAT");
inline constexpr std::uint32_t Iend = ChunkName("IEND");
inline constexpr std::uint32_t Actl = ChunkName("acTL");
inline constexpr std::uint32_t Fctl = ChunkName("fcTL");
inline constexpr std::uint32_t Fdat = ChunkName("fdAT");

// The most chunks the reader walks in one file: ten a frame at the most frames (MaxAnimationFrames).
// Each costs a read whatever it holds, and a file of millions of empty chunks would keep the reader
// busy for nothing.
inline constexpr std::uint64_t MaxApngChunks = std::uint64_t{1} << 20;

// PNG's numbers are big-endian.
inline std::uint32_t Uint32At(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}
inline std::uint16_t Uint16At(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] << 8 | at[1]); }

struct ChunkHeader {
    std::uint64_t at = 0;  // where its length field lies, from the file's start
    std::uint32_t length = 0;
    std::uint32_t name = 0;

    std::uint64_t DataAt() const { return at + 8; }
    std::uint64_t End() const { return at + 12 + length; }  // where the next chunk begins
    bool Ancillary() const { return (name & 0x20000000u) != 0; }  // the first letter in lower case
};

// The chunks walked so far, against MaxApngChunks.
class ChunkCount {
public:
    // False once a chunk beyond the limit is counted.
    bool Take() { return ++count_ <= MaxApngChunks; }

private:
    std::uint64_t count_ = 0;
};

class ChunkFile {
public:
    // The file of `fileSize` bytes that begins at the current position of `in`.
    ChunkFile(std::istream& in, std::uint64_t fileSize);

    // Reads `count` bytes at `offset`; false when the file holds fewer or reading fails.
    bool Read(std::uint64_t offset, unsigned char* into, std::size_t count) noexcept;
    // The header of the chunk at `offset`; nullopt where the file ends before the header does, and for
    // a header of no chunk: a length beyond 2^31 - 1 or a name of other than letters.
    std::optional<ChunkHeader> HeaderAt(std::uint64_t offset) noexcept;
    // Reads the chunk's data into `into`, which holds `header.length` bytes; false when the file ends
    // first or the chunk's CRC is wrong.
    bool ReadChecked(const ChunkHeader& header, unsigned char* into) noexcept;

private:
    std::istream& in_;
    std::istream::pos_type start_;
    std::uint64_t size_;
};

// The CRC that PNG keeps of a chunk's name and data, continued over `count` more bytes.
std::uint32_t ChunkCrc(std::uint32_t crc, const unsigned char* bytes, std::size_t count);
// The CRC of the name alone, where a chunk's CRC begins.
std::uint32_t NameCrc(std::uint32_t name);

}  // namespace decoders::png
