/*
 * Fills a pixel buffer with a picture over one background colour: background alone, plain copy, or
 * a mix per pixel.
 */
#include "preview/DrawnOver.h"

#include <algorithm>
#include <stdexcept>

namespace preview {

void DrawPictureOver(const decoders::StretchedPicture& picture, ColourValue background, std::span<ColourValue> pixels) {
    if (picture.colours.empty()) {
        std::fill(pixels.begin(), pixels.end(), background);
        return;
    }
    const bool opaque = picture.opacity.empty();
    if (picture.colours.size() != pixels.size() || (!opaque && picture.opacity.size() != pixels.size())) {
        throw std::logic_error("DrawPictureOver: size does not match");
    }
    if (opaque) {
        std::copy(picture.colours.begin(), picture.colours.end(), pixels.begin());
        return;
    }
    // Colour byte 200 at opacity 128 over background byte 100 gives 100 + 50 = 150.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = DrawnOver(picture.colours[i], picture.opacity[i], background);
}

}  // namespace preview
