/*
 * Paints a pixel predicate into a colour buffer, filling it with bare glass first so that only
 * dark pixels need drawing.
 */
#include "emulator/glass/GlassPainter.h"

#include <algorithm>
#include <cstddef>

namespace emulator {

// The returned function refers to `display` rather than copying it, so the display must outlive
// it.
DarkPixels DarkPixelsOf(const Pcd8544& display) {
    return [&display](int x, int y) { return display.PixelDark(x, y); };
}

GlassPicture PaintGlass(const DarkPixels& dark, int scale, int border) {
    const GlassSize size = GlassSizeOf(scale, border);
    GlassPicture glass{size, std::vector<ColourValue>(static_cast<std::size_t>(size.width) * size.height, GlassColour)};
    // Scale 3 gives 2 x 2 ink, with the gap at the right and bottom; scale 1 keeps one pixel
    // instead of none.
    const int cell = scale > 1 ? scale - 1 : 1;
    for (int y = 0; y < Pcd8544::Rows; ++y) {
        for (int x = 0; x < Pcd8544::Columns; ++x) {
            if (!dark(x, y)) continue;
            for (int row = 0; row < cell; ++row) {
                auto* from = glass.pixels.data() + static_cast<std::size_t>(border + y * scale + row) * size.width +
                             border + x * scale;
                std::fill(from, from + cell, InkColour);
            }
        }
    }
    return glass;
}

}  // namespace emulator
