/*
 * Converts the pixels PaintGlass returns into a QImage of the same size, colour by colour.
 */
#include "emulator/view/GlassImage.h"

namespace emulator {

QImage GlassImage(const DarkPixels& dark, int scale, int border) {
    const GlassPicture glass = PaintGlass(dark, scale, border);
    QImage image(glass.size.width, glass.size.height, QImage::Format_RGB32);
    const ColourValue* from = glass.pixels.data();
    for (int y = 0; y < glass.size.height; ++y) {
        // Format_RGB32 holds one QRgb per pixel; `from` runs on across rows because the painted
        // buffer has no padding.
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < glass.size.width; ++x, ++from) to[x] = qRgb(RedOf(*from), GreenOf(*from), BlueOf(*from));
    }
    return image;
}

}  // namespace emulator
