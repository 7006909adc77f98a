/*
 * Feeds a reader a small PNG file that is made up piece by piece from chunks of a larger one.
 * underflow calls Fill whenever the buffer is used up, and Fill moves through the states: the head
 * once, then for each data chunk its eight header bytes, its payload and its CRC, until StartChunk
 * finds no further data chunk and hands out IEND. All pieces pass through the one buffer, so a new
 * piece overwrites the last. The sequence number and the chunk count belong to the caller and go
 * on from frame to frame.
 */
#include "decoders/png/ApngFrameStream.h"

#include <algorithm>
#include <cstring>

namespace decoders::png {
namespace {

// Most significant byte first, as PNG stores its integers: 0x00000102 is appended as 00 00 01 02.
void AppendUint32(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& file, std::uint32_t name, const std::string& data) {
    AppendUint32(file, static_cast<std::uint32_t>(data.size()));
    AppendUint32(file, name);
    file += data;
    // The CRC covers the name and the data but not the length.
    AppendUint32(file, ChunkCrc(NameCrc(name), reinterpret_cast<const unsigned char*>(data.data()), data.size()));
}

// The frame's PNG up to its image data. The palette and transparency are written as libpng read them
// from the file, so that the frame's pixels are those of the file's layout.
std::string HeadOf(const PngLayout& layout, std::uint64_t width, std::uint64_t height) {
    std::string file("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    AppendUint32(header, static_cast<std::uint32_t>(width));
    AppendUint32(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(layout.bitDepth);
    header += static_cast<char>(layout.colourType);
    header += '\0';  // deflate, the only compression
    header += '\0';  // adaptive filtering, the only filter method
    header += static_cast<char>(layout.interlaced ? 1 : 0);
    AppendChunk(file, ChunkName("IHDR"), header);
    // tRNS must follow PLTE, and may hold fewer entries than the palette; the colours beyond them
    // are opaque.
    if (layout.colourType == Palette) {
        std::string palette;
        for (const auto& rgb : layout.palette) palette.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
        AppendChunk(file, ChunkName("PLTE"), palette);
        if (!layout.paletteOpacity.empty()) {
            AppendChunk(file, ChunkName("tRNS"),
                        std::string(layout.paletteOpacity.begin(), layout.paletteOpacity.end()));
        }
    } else if (layout.transparentSample) {
        std::string sample;
        // A gray layout holds its value three times, but the chunk takes it once: 2 bytes for
        // gray, 6 for RGB.
        const int samples = layout.colourType == Gray ? 1 : 3;
        for (int i = 0; i < samples; ++i) {
            sample += static_cast<char>((*layout.transparentSample)[static_cast<std::size_t>(i)] >> 8);
            sample += static_cast<char>((*layout.transparentSample)[static_cast<std::size_t>(i)] & 0xFF);
        }
        AppendChunk(file, ChunkName("tRNS"), sample);
    }
    return file;
}

}  // namespace

// The head is built here from the frame's own size, so the layout is not needed afterwards. The
// file, the sequence and the count are held by reference and must outlive the stream.
ApngFrameStream::ApngFrameStream(ChunkFile& file, const PngLayout& layout, std::uint64_t width, std::uint64_t height,
                                 std::uint64_t dataAt, Data data, std::uint32_t& sequence, ChunkCount& chunks)
    : file_(file), data_(data), sequence_(sequence), chunks_(chunks), head_(HeadOf(layout, width, height)),
      at_(dataAt) {}

ApngFrameStream::int_type ApngFrameStream::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    bool filled = false;
    try {
        filled = Fill();
    } catch (...) {  // libpng's frames are above: nothing may be thrown through them
        filled = false;
    }
    // Done makes a failure final: a later read gets the end again instead of trying the same bytes
    // once more. Where Fill succeeds it has left at least one byte, so reading *gptr() below is
    // sound.
    if (!filled) {
        state_ = State::Done;
        return traits_type::eof();
    }
    return traits_type::to_int_type(*gptr());
}

// The count must fit the buffer of 16384 bytes. The largest piece put here is the head, with 256
// colours and as many opacities: 8 + 25 + 780 + 268 = 1081 bytes.
void ApngFrameStream::Put(const unsigned char* bytes, std::size_t count) {
    std::memcpy(buffer_.data(), bytes, count);
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
}

bool ApngFrameStream::Fill() {
    switch (state_) {
        case State::Head:
            state_ = State::ChunkStart;
            Put(reinterpret_cast<const unsigned char*>(head_.data()), head_.size());
            return true;
        case State::ChunkStart: return StartChunk();
        case State::Payload: {
            // A payload of 40000 bytes goes out as 16384, 16384 and 7232. The state is entered
            // only with bytes left, so the count is never 0.
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(payloadLeft_, buffer_.size()));
            auto* bytes = reinterpret_cast<unsigned char*>(buffer_.data());
            if (!file_.Read(payloadAt_, bytes, count)) return false;
            if (data_ == Data::Fdat) {
                // Both CRCs run over the same bytes but differ in what they began with, so neither
                // can be derived from the other at the end.
                fileCrc_ = ChunkCrc(fileCrc_, bytes, count);
                idatCrc_ = ChunkCrc(idatCrc_, bytes, count);
            }
            setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
            payloadAt_ += count;
            payloadLeft_ -= count;
            if (payloadLeft_ == 0) state_ = State::Crc;
            return true;
        }
        case State::Crc: {
            unsigned char crc[4];
            if (!file_.Read(crcAt_, crc, sizeof crc)) return false;
            if (data_ == Data::Fdat) {
                // The payload has been handed on by now; withholding the CRC is what keeps the
                // made-up chunk from being complete.
                if (Uint32At(crc) != fileCrc_) return false;
                for (int i = 0; i < 4; ++i) crc[i] = static_cast<unsigned char>(idatCrc_ >> (24 - 8 * i));
            }
            Put(crc, sizeof crc);
            // Only here does the position pass a data chunk, once its CRC has been read and, for
            // fdAT, matched.
            at_ = crcAt_ + 4;
            state_ = State::ChunkStart;
            return true;
        }
        case State::Done: return false;
    }
    return false;
}

bool ApngFrameStream::StartChunk() {
    for (;;) {
        // Where no data chunk follows, the frame's data has ended; whatever lies there, the end of the
        // file included, is for the reader to judge.
        const std::optional<ChunkHeader> header = file_.HeaderAt(at_);
        const std::uint32_t dataName = data_ == Data::Idat ? Idat : Fdat;
        if (header && header->name == dataName) {
            if (!chunks_.Take()) return false;
            crcAt_ = header->End() - 4;
            payloadAt_ = header->DataAt();
            payloadLeft_ = header->length;
            unsigned char start[8];
            if (data_ == Data::Fdat) {
                unsigned char number[4];
                // The length is checked before 4 is taken from it below, which would otherwise
                // wrap around.
                if (header->length < 4 || !file_.Read(payloadAt_, number, sizeof number)) return false;
                if (Uint32At(number) != sequence_) return false;
                ++sequence_;
                // The sequence number is part of the fdAT chunk's data, so it counts in the file's
                // CRC and not in that of the IDAT. A chunk of length 1004 becomes an IDAT of
                // length 1000.
                fileCrc_ = ChunkCrc(NameCrc(Fdat), number, sizeof number);
                idatCrc_ = NameCrc(Idat);
                payloadAt_ += 4;
                payloadLeft_ -= 4;
                for (int i = 0; i < 4; ++i) start[i] = static_cast<unsigned char>(payloadLeft_ >> (24 - 8 * i));
                for (int i = 0; i < 4; ++i) start[4 + i] = static_cast<unsigned char>(Idat >> (24 - 8 * i));
            } else if (!file_.Read(header->at, start, sizeof start)) {
                return false;
            }
            Put(start, sizeof start);
            // An fdAT that holds only its number becomes an empty IDAT and goes straight to its
            // CRC.
            state_ = payloadLeft_ > 0 ? State::Payload : State::Crc;
            return true;
        }
        // fcTL and acTL are ancillary by name too, but must not be skipped: an fcTL begins the
        // next frame. Between IDAT chunks nothing is skipped.
        if (header && data_ == Data::Fdat && header->Ancillary() && header->name != Fctl && header->name != Actl) {
            if (!chunks_.Take()) return false;
            at_ = header->End();
            continue;
        }
        static constexpr unsigned char End[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        // The position stays at the chunk that ended the data, which is what After returns.
        Put(End, sizeof End);
        state_ = State::Done;
        return true;
    }
}

}  // namespace decoders::png
