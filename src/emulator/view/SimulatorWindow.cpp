#include "emulator/view/SimulatorWindow.h"

#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "emulator/model/Pcd8544.h"

namespace emulator {
namespace {

const QColor Glass(0xB4, 0xC4, 0xA4);
const QColor Ink(0x1E, 0x26, 0x22);

}  // namespace

SimulatorWindow::SimulatorWindow(const Pcd8544& display, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowDoesNotAcceptFocus), display_(display) {
    setWindowTitle(QStringLiteral("LCD-Simulator (PCD8544, 84 × 48)"));
    setObjectName(QStringLiteral("Simulator"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(Pcd8544::Columns * Scale + 2 * Border, Pcd8544::Rows * Scale + 2 * Border);
}

void SimulatorWindow::ShowBeside(const QWidget& form) {
    constexpr int Gap = 16;
    const QRect frame = form.frameGeometry();
    QPoint at(frame.right() + Gap, frame.top());
    if (const QScreen* screen = form.screen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        if (at.x() + size.width() > room.right()) at = QPoint(frame.left(), frame.bottom() + Gap);
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    }
    move(at);
    show();
}

void SimulatorWindow::Refresh() {
    if (display_.Changes() != painted_) update();
}

void SimulatorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Glass);
    for (int y = 0; y < Pcd8544::Rows; ++y) {
        for (int x = 0; x < Pcd8544::Columns; ++x) {
            if (display_.PixelDark(x, y)) {
                // One pixel short of the cell, so the dot matrix shows as on the glass.
                painter.fillRect(Border + x * Scale, Border + y * Scale, Scale - 1, Scale - 1, Ink);
            }
        }
    }
    painted_ = display_.Changes();
}

}  // namespace emulator
