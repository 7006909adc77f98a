/*
 * Maps pixels between the coded picture and the picture shown, in both directions. The arithmetic
 * for the orientations stands in one switch; the way back runs the same switch with the inverse
 * orientation.
 */
#include "decoders/jpeg/Orientation.h"

namespace decoders::jpeg {

Point CodedPixel(Orientation orientation, Point shown, std::uint64_t codedWidth, std::uint64_t codedHeight) {
    // Both sizes must be at least 1, since 0 - 1 wraps round in unsigned arithmetic.
    const std::uint64_t right = codedWidth - 1;
    const std::uint64_t bottom = codedHeight - 1;
    const std::uint64_t x = shown.x;
    const std::uint64_t y = shown.y;
    switch (orientation) {
        case Orientation::Upright: return {x, y};
        case Orientation::Mirrored: return {right - x, y};
        case Orientation::Turned180: return {right - x, bottom - y};
        case Orientation::Flipped: return {x, bottom - y};
        case Orientation::Transposed: return {y, x};
        // For 4 x 3 coded pixels, shown (0, 0) comes from coded (0, 2), the bottom left corner.
        case Orientation::TurnedRight: return {y, bottom - x};
        case Orientation::Transversed: return {right - y, bottom - x};
        case Orientation::TurnedLeft: return {right - y, x};
    }
    return {x, y};
}

Point ShownPixel(Orientation orientation, Point coded, std::uint64_t codedWidth, std::uint64_t codedHeight) {
    // Each orientation undoes itself but the quarter turns, which undo each other; the picture shown is
    // then the coded one of the inverse.
    const Orientation inverse = orientation == Orientation::TurnedRight  ? Orientation::TurnedLeft
                                : orientation == Orientation::TurnedLeft ? Orientation::TurnedRight
                                                                         : orientation;
    // The picture shown takes the coded one's part here, so its own sizes go in: for 4 x 3 turned
    // right, coded (0, 2) goes through TurnedLeft with 3 x 4 and gives (0, 0).
    return SwapsSides(orientation) ? CodedPixel(inverse, coded, codedHeight, codedWidth)
                                   : CodedPixel(inverse, coded, codedWidth, codedHeight);
}

}  // namespace decoders::jpeg
