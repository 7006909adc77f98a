#pragma once
// The averaged copy of a picture by its definition, written out plainly for the tests, apart from the
// decoders' own sums: each target pixel the mean of the whole source pixels in
// [t * S / T, (t + 1) * S / T) along each direction (the one pixel NearestSource picks where S < T),
// colour weighted by opacity, opacity the plain mean, each quotient rounded halves up; a wholly
// transparent area the plain mean of its colours.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "decoders/StretchedPicture.h"
#include "picture/ColourValue.h"

namespace testing_support {

// The source pixels [first, second) of target `t` of `targets` over `sources`.
inline std::pair<std::uint64_t, std::uint64_t> ReferenceSpan(int t, int targets, std::uint64_t sources) {
    const auto n = static_cast<std::uint64_t>(t);
    const auto count = static_cast<std::uint64_t>(targets);
    if (sources < count) {
        const std::uint64_t centre = (2 * n + 1) * sources / (2 * count);
        return {centre, centre + 1};
    }
    return {n * sources / count, (n + 1) * sources / count};
}

inline std::uint64_t RoundedQuotient(std::uint64_t sum, std::uint64_t count) { return (2 * sum + count) / (2 * count); }

// `full`, a sourceWidth x sourceHeight picture (opaque where it has no opacity), averaged into
// width x height; with opacity where `full` has it.
inline decoders::StretchedPicture ReferenceAverage(const decoders::StretchedPicture& full, std::uint64_t sourceWidth,
                                                   std::uint64_t sourceHeight, int width, int height) {
    decoders::StretchedPicture averaged;
    const bool opaque = full.opacity.empty();
    for (int ty = 0; ty < height; ++ty) {
        const auto [top, bottom] = ReferenceSpan(ty, height, sourceHeight);
        for (int tx = 0; tx < width; ++tx) {
            const auto [left, right] = ReferenceSpan(tx, width, sourceWidth);
            std::uint64_t red = 0, green = 0, blue = 0, opacity = 0, pixels = 0;
            std::uint64_t plainRed = 0, plainGreen = 0, plainBlue = 0;
            for (std::uint64_t y = top; y < bottom; ++y) {
                for (std::uint64_t x = left; x < right; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y * sourceWidth + x);
                    const ColourValue colour = full.colours[at];
                    const std::uint64_t alpha = opaque ? 255 : full.opacity[at];
                    red += static_cast<std::uint64_t>(RedOf(colour)) * alpha;
                    green += static_cast<std::uint64_t>(GreenOf(colour)) * alpha;
                    blue += static_cast<std::uint64_t>(BlueOf(colour)) * alpha;
                    opacity += alpha;
                    plainRed += static_cast<std::uint64_t>(RedOf(colour));
                    plainGreen += static_cast<std::uint64_t>(GreenOf(colour));
                    plainBlue += static_cast<std::uint64_t>(BlueOf(colour));
                    ++pixels;
                }
            }
            std::uint64_t weights = opacity;
            if (opacity == 0) red = plainRed, green = plainGreen, blue = plainBlue, weights = pixels;
            averaged.colours.push_back(ColourOf(static_cast<std::uint32_t>(RoundedQuotient(red, weights)),
                                                static_cast<std::uint32_t>(RoundedQuotient(green, weights)),
                                                static_cast<std::uint32_t>(RoundedQuotient(blue, weights))));
            if (!opaque) averaged.opacity.push_back(static_cast<std::uint8_t>(RoundedQuotient(opacity, pixels)));
        }
    }
    return averaged;
}

}  // namespace testing_support
