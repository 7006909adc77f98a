#pragma once
// The display's glass, painted in one place for whoever shows it: the simulator window, its saved
// pictures and lcdtool's PNGs. Dark pixels in the LCD's ink on its greenish glass, each pixel a cell of
// `scale` x `scale` with the ink one pixel short of the cell, so that the dot matrix shows as on the
// module (at scale 1 every pixel is its cell), inside a `border` of bare glass. Plain pixels, so that a
// program without a window library can paint it too.

#include <functional>
#include <vector>

#include "emulator/model/Pcd8544.h"
#include "picture/ColourValue.h"

namespace emulator {

inline constexpr ColourValue GlassColour = ColourOf(0xB4, 0xC4, 0xA4);
inline constexpr ColourValue InkColour = ColourOf(0x1E, 0x26, 0x22);

// Whether pixel (x, y) of the 84 x 48 is dark.
using DarkPixels = std::function<bool(int x, int y)>;
DarkPixels DarkPixelsOf(const Pcd8544& display);

struct GlassSize {
    int width;
    int height;
};
constexpr GlassSize GlassSizeOf(int scale, int border) {
    return {Pcd8544::Columns * scale + 2 * border, Pcd8544::Rows * scale + 2 * border};
}

struct GlassPicture {
    GlassSize size;
    std::vector<ColourValue> pixels;  // row by row from the top-left
};
GlassPicture PaintGlass(const DarkPixels& dark, int scale, int border);

}  // namespace emulator
