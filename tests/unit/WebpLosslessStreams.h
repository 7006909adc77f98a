#pragma once
// Lossless WebP streams written bit by bit, for the cases no encoder writes: pictures wider than cwebp
// takes, copies that reach a million pixels back, and each way a stream can break the format's rules.
// Only what those need: the five codes of a group as simple codes (one or two symbols) or as a green
// code of up to eight symbols of equal length; no transforms but subtract-green.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class Vp8lWriter {
public:
    // n bits of `value`, the lowest first.
    void Bits(std::uint32_t value, int n);
    // A code of one symbol, or of two, as the format's simple code.
    void SimpleCode(int symbol);
    void SimpleCode(int first, int second);
    // A code of 2, 4 or 8 symbols (ascending), each of log2(count) bits, of an alphabet of `alphabet`.
    void EvenCode(const std::vector<int>& symbols, int alphabet);
    // Symbol `index` (its place among EvenCode's symbols) of such a code.
    void EvenSymbol(int index, int count);
    // A length or distance value's extra bits, after its prefix symbol, which `Prefix` gives.
    static int Prefix(std::uint32_t value);
    void Extra(std::uint32_t value);

    // The bytes so far, the last one padded with zeros.
    std::string Bytes() const;

private:
    std::string bytes_;
    int used_ = 8;  // bits of the last byte
};

// The header of a width x height stream: signature, sizes, the alpha hint, version 0.
void Vp8lHeader(Vp8lWriter& out, int width, int height);
// A simple lossless WebP file around a VP8L stream.
std::string LosslessFile(const std::string& stream);

}  // namespace testing_support
