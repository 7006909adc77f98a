#include "lcdtool/ScreenImage.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>

#include "emulator/view/SimulatorColours.h"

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

bool WritePixelsPng(const std::function<bool(int x, int y)>& dark, int scale, const std::string& path) {
    const QColor& glass = emulator::SimulatorGlass;
    const QColor& ink = emulator::SimulatorInk;
    QImage image(emulator::Pcd8544::Columns * scale, emulator::Pcd8544::Rows * scale, QImage::Format_RGB32);
    image.fill(glass);
    {
        QPainter painter(&image);
        const int cell = scale > 1 ? scale - 1 : 1;
        for (int y = 0; y < emulator::Pcd8544::Rows; ++y) {
            for (int x = 0; x < emulator::Pcd8544::Columns; ++x) {
                if (dark(x, y)) painter.fillRect(x * scale, y * scale, cell, cell, ink);
            }
        }
    }
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace

bool WriteScreenPng(const emulator::Pcd8544& display, int scale, const std::string& path) {
    return WritePixelsPng([&](int x, int y) { return display.PixelDark(x, y); }, scale, path);
}

bool WriteScreenPng(const ResultPixels& image, int scale, const std::string& path) {
    static_assert(ResultWidth == emulator::Pcd8544::Columns && ResultHeight == emulator::Pcd8544::Rows);
    return WritePixelsPng([&](int x, int y) { return image[y * ResultWidth + x] == ColourBlack; }, scale, path);
}

}  // namespace lcdtool
