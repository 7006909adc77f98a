/*
 * Renders a display, or a result image, as a grid of dark and light pixels. The text form reads
 * the display directly; both PNG forms reduce their source to a question "is (x, y) dark?" and
 * share one path through the glass painter to WritePng.
 */
#include "lcdtool/ScreenImage.h"

#include "emulator/glass/GlassPainter.h"
#include "lcdtool/PngWriter.h"

namespace lcdtool {

std::string ScreenText(const emulator::Pcd8544& display) {
    std::string text;
    for (int y = 0; y < emulator::Pcd8544::Rows; ++y) {
        for (int x = 0; x < emulator::Pcd8544::Columns; ++x) text += display.PixelDark(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

namespace {

bool WritePixelsPng(const emulator::DarkPixels& dark, int scale, const std::string& path) {
    const emulator::GlassPicture glass = emulator::PaintGlass(dark, scale, 0);
    return WritePng(glass.size.width, glass.size.height, glass.pixels, path);
}

}  // namespace

bool WriteScreenPng(const emulator::Pcd8544& display, int scale, const std::string& path) {
    return WritePixelsPng(emulator::DarkPixelsOf(display), scale, path);
}

bool WriteScreenPng(const ResultPixels& image, int scale, const std::string& path) {
    static_assert(ResultWidth == emulator::Pcd8544::Columns && ResultHeight == emulator::Pcd8544::Rows);
    // Pixels lie row by row, so with 84 columns (3, 2) is at 2 * 84 + 3 = 171; the assertion above
    // keeps the painter's coordinates inside the image.
    return WritePixelsPng([&](int x, int y) { return image[y * ResultWidth + x] == ColourBlack; }, scale, path);
}

}  // namespace lcdtool
