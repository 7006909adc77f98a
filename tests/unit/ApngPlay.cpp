/*
 * Plays an APNG through ApngFrames to its end and records the outcome as plain values, so that a
 * test compares text instead of catching exceptions. Play wraps the bytes in a stream for
 * PlayFrom; Shown then flattens a frame's picture into pixels that gtest can compare and print.
 */
#include "ApngPlay.h"

#include <sstream>

#include "decoders/PictureFileError.h"
#include "decoders/png/ApngFrames.h"

namespace apng_testing {

Played PlayFrom(std::istream& in, std::uint64_t size, int width, int height, std::uint64_t limit) {
    Played played;
    try {
        decoders::ApngFrames reader(in, size, width, height, limit);
        played.opened = true;
        played.plays = reader.Plays();
        // A try of its own, so that the frames given before an error stay in the result.
        try {
            while (auto frame = reader.Next()) played.frames.push_back(std::move(*frame));
        } catch (const decoders::PictureFileError& error) {
            played.end = error.what();
            // Only InvalidPicture counts as still refused; another PictureFileError goes to the
            // outer handler, whose text replaces this one.
            try {
                reader.Next();
                played.end += ", then no error";
            } catch (const decoders::InvalidPicture&) {
            }
            return played;
        }
        played.end = End;
        if (reader.Next()) played.end += ", then a frame";
    } catch (const decoders::PictureFileError& error) {
        // Reached with opened still false when the constructor throws.
        played.end = error.what();
    }
    return played;
}

Played Play(const std::string& bytes, int width, int height, std::uint64_t limit) {
    std::istringstream in(bytes);
    return PlayFrom(in, bytes.size(), width, height, limit);
}

void PrintTo(const Rgba& pixel, std::ostream* os) {
    *os << '(' << pixel.red << ", " << pixel.green << ", " << pixel.blue << ", " << pixel.opacity << ')';
}

std::vector<Rgba> Shown(const decoders::StretchedPicture& picture) {
    std::vector<Rgba> pixels;
    for (std::size_t i = 0; i < picture.colours.size(); ++i) {
        const ColourValue c = picture.colours[i];
        pixels.push_back({RedOf(c), GreenOf(c), BlueOf(c), picture.opacity.empty() ? 255 : picture.opacity[i]});
    }
    return pixels;
}

}  // namespace apng_testing
