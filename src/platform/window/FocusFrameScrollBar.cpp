#include "platform/window/FocusFrameScrollBar.h"

#include <QPainter>

namespace platform {
namespace {

// The shade of Fusion's outline around a focused button: the highlight, darker, and never light.
QColor FocusOutline(const QPalette& palette) {
    QColor outline = palette.color(QPalette::Highlight).darker(125);
    if (outline.value() > 160) outline.setHsl(outline.hue(), outline.saturation(), 160);
    return outline;
}

}  // namespace

void FocusFrameScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(FocusOutline(palette()));
    painter.setBrush(Qt::NoBrush);
    // On the bar's own border, half a pixel in, so that the one-pixel line covers whole pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
}

}  // namespace platform
