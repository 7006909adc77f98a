#pragma once
// How a photo's stored (coded) pixels are turned to show it as it was taken: the eight orientations of
// the EXIF tag 0x0112. The picture shown is the coded one mirrored and flipped as the orientation says,
// then turned a quarter clockwise for 5 to 8, as Qt's QImageReader does with auto-transform on; from 5
// on the picture shown is as wide as the coded one is high.

#include <cstdint>

namespace decoders::jpeg {

enum class Orientation : std::uint8_t {
    Upright = 1,         // as coded
    Mirrored = 2,        // left and right swapped
    Turned180 = 3,
    Flipped = 4,         // top and bottom swapped
    Transposed = 5,      // flipped, then turned a quarter clockwise: the main diagonal stays
    TurnedRight = 6,     // a quarter clockwise: a camera held upright with its top to the right
    Transversed = 7,     // mirrored, then turned a quarter clockwise: the other diagonal stays
    TurnedLeft = 8,      // a quarter counter-clockwise
};

// Whether the picture shown has the coded picture's width as its height.
constexpr bool SwapsSides(Orientation orientation) { return static_cast<int>(orientation) >= 5; }

struct Point {
    std::uint64_t x;
    std::uint64_t y;
};

// The coded pixel shown at (x, y) of the shown picture, for a coded picture of codedWidth x codedHeight.
Point CodedPixel(Orientation orientation, Point shown, std::uint64_t codedWidth, std::uint64_t codedHeight);
// The inverse: where coded pixel `coded` is shown.
Point ShownPixel(Orientation orientation, Point coded, std::uint64_t codedWidth, std::uint64_t codedHeight);

}  // namespace decoders::jpeg
