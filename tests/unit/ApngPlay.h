#pragma once
// The APNG reader's tests' way of playing a file: every frame the reader gives, and how it ended.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "decoders/AnimationFrames.h"
#include "decoders/StretchedPicture.h"

namespace apng_testing {

inline constexpr std::uint64_t NoLimit = ~std::uint64_t{0};
inline const std::string End = "end";

struct Played {
    bool opened = false;
    int plays = 0;
    std::vector<decoders::AnimationFrame> frames;
    // End after the last frame, else the error's text; where the reader did not stay refused after an
    // error, or gave a frame after its end, that is said too.
    std::string end;
};

Played PlayFrom(std::istream& in, std::uint64_t size, int width, int height, std::uint64_t limit = NoLimit);
Played Play(const std::string& bytes, int width = 168, int height = 96, std::uint64_t limit = NoLimit);

// A pixel as it shows: colour and opacity (255 where the picture has none).
struct Rgba {
    int red = 0;
    int green = 0;
    int blue = 0;
    int opacity = 255;
    bool operator==(const Rgba&) const = default;
};
void PrintTo(const Rgba& pixel, std::ostream* os);

std::vector<Rgba> Shown(const decoders::StretchedPicture& picture);

}  // namespace apng_testing
