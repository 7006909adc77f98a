/*
 * Packs values into a string from the lowest bit of each byte up, and builds on that the prefix
 * codes, the length and distance values, the VP8L header and the RIFF wrapping. The calls must
 * follow the stream's order: header, codes, then symbols, each copy's extra bits right after its
 * symbol. Arguments go unchecked, so streams that break the format can be written too.
 */
#include "WebpLosslessStreams.h"

#include <algorithm>
#include <bit>

namespace testing_support {

void Vp8lWriter::Bits(std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i) {
        // Starting at 8 makes the first bit open a byte, so back() never meets an empty string.
        if (used_ == 8) {
            bytes_.push_back('\0');
            used_ = 0;
        }
        if (((value >> i) & 1) != 0) bytes_.back() = static_cast<char>(bytes_.back() | (1 << used_));
        ++used_;
    }
}

void Vp8lWriter::SimpleCode(int symbol) {
    Bits(1, 1);  // simple
    Bits(0, 1);  // one symbol
    Bits(1, 1);  // of 8 bits
    Bits(static_cast<std::uint32_t>(symbol), 8);
}

void Vp8lWriter::SimpleCode(int first, int second) {
    Bits(1, 1);
    Bits(1, 1);  // two symbols
    Bits(1, 1);
    Bits(static_cast<std::uint32_t>(first), 8);
    Bits(static_cast<std::uint32_t>(second), 8);
}

void Vp8lWriter::EvenCode(const std::vector<int>& symbols, int alphabet) {
    const int length = std::countr_zero(static_cast<unsigned>(symbols.size()));
    Bits(0, 1);  // normal
    // The lengths' own code: lengths 0 and `length`, one bit each; its lengths are given in the order
    // 17, 18, 0, 1, 2, 3, ..., as far as `length`'s.
    const int given = std::max(4, length + 3);
    // Four symbols have length 2, so five lengths follow and 1 is written.
    Bits(static_cast<std::uint32_t>(given - 4), 4);
    for (int i = 0; i < given; ++i) {
        const int lengthSymbol = i < 2 ? 17 + i : i - 2;
        Bits(lengthSymbol == 0 || lengthSymbol == length ? 1 : 0, 3);
    }
    Bits(0, 1);  // every symbol's length follows
    std::size_t next = 0;
    for (int s = 0; s < alphabet; ++s) {
        // A symbol out of ascending order would never match, and would block those after it.
        const bool used = next < symbols.size() && symbols[next] == s;
        if (used) ++next;
        Bits(used ? 1 : 0, 1);  // length 0 is coded 0, `length` 1
    }
}

void Vp8lWriter::EvenSymbol(int index, int count) {
    const int length = std::countr_zero(static_cast<unsigned>(count));
    // Code bits go highest first, unlike numbers: index 1 of 4 is written 0, then 1.
    for (int b = length - 1; b >= 0; --b) Bits(static_cast<std::uint32_t>((index >> b) & 1), 1);
}

int Vp8lWriter::Prefix(std::uint32_t value) {
    if (value <= 4) return static_cast<int>(value) - 1;
    const std::uint32_t d = value - 1;
    const int high = 31 - std::countl_zero(d);
    // For 3073, d is 3072, high 11 and the next bit 1: prefix 23, leaving Extra 10 bits, all zero.
    return 2 * high + static_cast<int>((d >> (high - 1)) & 1);
}

void Vp8lWriter::Extra(std::uint32_t value) {
    if (value <= 4) return;
    const std::uint32_t d = value - 1;
    const int high = 31 - std::countl_zero(d);
    Bits(d & ((1U << (high - 1)) - 1), high - 1);
}

std::string Vp8lWriter::Bytes() const { return bytes_; }

void Vp8lHeader(Vp8lWriter& out, int width, int height) {
    out.Bits(0x2F, 8);
    out.Bits(static_cast<std::uint32_t>(width - 1), 14);
    out.Bits(static_cast<std::uint32_t>(height - 1), 14);
    out.Bits(0, 1);
    out.Bits(0, 3);
}

namespace {

std::string Little32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace

std::string LosslessFile(const std::string& stream) {
    std::string chunk = "VP8L" + Little32(static_cast<std::uint32_t>(stream.size())) + stream;
    // The padding byte counts in the RIFF size but not in the chunk's own.
    if (stream.size() % 2 != 0) chunk.push_back('\0');
    return "RIFF" + Little32(static_cast<std::uint32_t>(4 + chunk.size())) + "WEBP" + chunk;
}

}  // namespace testing_support
