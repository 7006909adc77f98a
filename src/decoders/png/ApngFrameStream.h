#pragma once
// One frame of an animated PNG as a PNG file of its own, made up while libpng reads it, so that libpng
// decodes a frame as it decodes any picture, with its checks: the signature; IHDR with the frame's size
// and the file's sample format; the file's palette and transparency, as libpng read them from the file;
// the frame's data chunks as IDAT; IEND. The data comes from the file a piece at a time: the default
// image's IDAT chunks as they are, CRCs and all; a frame's fdAT chunks without their sequence numbers,
// each number checked against the sequence and each CRC against the chunk, under a CRC of their own as
// IDAT. A CRC that does not match or a number out of order ends the stream there, so that libpng finds
// the frame cut short. Other ancillary chunks between fdAT chunks are skipped, as libpng skips unknown
// ones; any other chunk ends the frame's data, and the reader looks at it next.

#include <array>
#include <cstdint>
#include <streambuf>
#include <string>

#include "decoders/png/ApngChunks.h"
#include "decoders/png/PngLayout.h"

namespace decoders::png {

class ApngFrameStream final : public std::streambuf {
public:
    enum class Data { Idat, Fdat };

    // The frame of width x height pixels whose first data chunk is at `dataAt` in `file`, of the
    // picture `layout`. `sequence` is the number the next fdAT must have, and goes up with each;
    // `chunks` counts the chunks walked.
    ApngFrameStream(ChunkFile& file, const PngLayout& layout, std::uint64_t width, std::uint64_t height,
                    std::uint64_t dataAt, Data data, std::uint32_t& sequence, ChunkCount& chunks);

    // Where the chunk after the frame's data begins, once the stream has reached IEND.
    std::uint64_t After() const { return at_; }

protected:
    int_type underflow() override;

private:
    enum class State { Head, ChunkStart, Payload, Crc, Done };

    // Puts the next piece of the made-up file into the buffer; false at its end and where it is cut.
    bool Fill();
    bool StartChunk();
    void Put(const unsigned char* bytes, std::size_t count);

    ChunkFile& file_;
    Data data_;
    std::uint32_t& sequence_;
    ChunkCount& chunks_;
    std::string head_;
    State state_ = State::Head;
    std::uint64_t at_;               // the chunk being read, or the next one
    std::uint64_t payloadAt_ = 0;    // the next byte of the chunk's data to hand on
    std::uint64_t payloadLeft_ = 0;
    std::uint64_t crcAt_ = 0;        // where the chunk's CRC lies
    std::uint32_t fileCrc_ = 0;      // the CRC of the fdAT chunk as it is in the file, so far
    std::uint32_t idatCrc_ = 0;      // the CRC of the IDAT chunk it becomes, so far
    std::array<char, 16384> buffer_{};
};

}  // namespace decoders::png
