/*
 * Finds the initialiser of a C array, reads a fixed count of byte values from it and hands them to
 * the two-colour stretch as a function that looks up one pixel at a time.
 */
#include "decoders/carray/CArrayReader.h"

#include <array>

#include "decoders/BilevelSampling.h"
#include "decoders/PictureFileError.h"
#include "decoders/carray/CTokens.h"

namespace decoders {
namespace {

using Frame = std::array<std::uint8_t, CArrayFrameBytes>;

// Everything up to the initialiser's {: the declaration, and whatever comes before it.
void SkipToInitialiser(carray::CTokens& tokens) {
    // The = has to come first, so that braces ahead of it are passed over.
    std::string token;
    do {
        token = tokens.Next();
    } while (!token.empty() && token != "=");
    do {
        token = tokens.Next();
    } while (!token.empty() && token != "{");
    if (token.empty()) throw InvalidPicture();
}

Frame ReadFrame(std::istream& in) {
    carray::CTokens tokens(in);
    SkipToInitialiser(tokens);
    Frame frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (i > 0 && tokens.Next() != ",") throw InvalidPicture();
        frame[i] = static_cast<std::uint8_t>(carray::NextNumber(tokens, 0xFF));
    }
    return frame;
}

}  // namespace

StretchedPicture ReadCArrayStretched(std::istream& in, std::uint64_t, int width, int height, std::uint64_t,
                                     StretchSampling sampling) {
    const Frame frame = ReadFrame(in);
    auto dark = [&](std::uint64_t x, std::uint64_t y) {
        // Pixel (10, 20) lies in bank 20 / 8 = 2, so in byte 2 * 84 + 10 = 178, at bit 20 % 8 = 4.
        const std::uint8_t byte = frame[(y / 8) * CArrayFrameWidth + x];
        return ((byte >> (y % 8)) & 1) != 0;
    };
    return StretchBilevel(sampling, CArrayFrameWidth, CArrayFrameHeight, width, height, dark);
}

}  // namespace decoders
