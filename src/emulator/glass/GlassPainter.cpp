#include "emulator/glass/GlassPainter.h"

namespace emulator {

DarkPixels DarkPixelsOf(const Pcd8544& display) {
    return [&display](int x, int y) { return display.PixelDark(x, y); };
}

void PaintGlass(QPainter& painter, const DarkPixels& dark, int scale, int border) {
    painter.fillRect(QRect(QPoint(0, 0), GlassSize(scale, border)), GlassColour);
    const int cell = scale > 1 ? scale - 1 : 1;
    for (int y = 0; y < Pcd8544::Rows; ++y) {
        for (int x = 0; x < Pcd8544::Columns; ++x) {
            if (dark(x, y)) painter.fillRect(border + x * scale, border + y * scale, cell, cell, InkColour);
        }
    }
}

QImage GlassImage(const DarkPixels& dark, int scale, int border) {
    QImage image(GlassSize(scale, border), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintGlass(painter, dark, scale, border);
    return image;
}

}  // namespace emulator
