#pragma once
// Arithmetic on ARGB pixels, each of the four 8-bit channels on its own, as the transforms need it.

#include <cstdint>

namespace decoders::webp {

// Each channel's sum, modulo 256.
inline std::uint32_t AddPixels(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t alphaGreen = (a & 0xFF00FF00U) + (b & 0xFF00FF00U);
    const std::uint32_t redBlue = (a & 0x00FF00FFU) + (b & 0x00FF00FFU);
    return (alphaGreen & 0xFF00FF00U) | (redBlue & 0x00FF00FFU);
}

// Each channel's mean, rounded down.
inline std::uint32_t Average2(std::uint32_t a, std::uint32_t b) {
    return (((a ^ b) & 0xFEFEFEFEU) >> 1) + (a & b);
}

inline int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

}  // namespace decoders::webp
