/*
 * Paints the display's dark pixels as a dot matrix in a window of fixed size that asks not to be
 * given the focus. Refresh requests a repaint only when the display's change count differs from
 * the one last painted.
 */
#include "platform/window/SimulatorWindow.h"

#include <QPainter>

#include "platform/emulator/Pcd8544.h"

namespace platform {
namespace {

const QColor Glass(0xB4, 0xC4, 0xA4);
const QColor Ink(0x1E, 0x26, 0x22);

}  // namespace

SimulatorWindow::SimulatorWindow(const Pcd8544& display, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowDoesNotAcceptFocus), display_(display) {
    setWindowTitle(QStringLiteral("LCD-Simulator (PCD8544, 84 × 48)"));
    setObjectName(QStringLiteral("Simulator"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A simulator still open does not keep the program running once the other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(Pcd8544::Columns * Scale + 2 * Border, Pcd8544::Rows * Scale + 2 * Border);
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
    // Recorded on any repaint, also one the system asked for, so the next Refresh does not paint
    // the same state again.
    painted_ = display_.Changes();
}

}  // namespace platform
