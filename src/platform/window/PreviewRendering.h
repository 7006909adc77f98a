#pragma once
// What a picture box draws: a picture stretched to the box (rows and columns dropped or repeated, no
// averaging) or at 1:1 from its top-left corner, over a background where there is no picture. The
// preview box paints with Qt's painter; "Bild > S/W" and lcdtool read the preview's pixels through
// preview/DrawnOver.h, which a test holds equal to the painter bit for bit.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

namespace platform {

// Draws `picture` (nothing when null) at the top-left of `painter`'s surface of `size`.
void DrawPicture(QPainter& painter, const QImage& picture, QSize size, bool stretch);

// The box's pixels exactly as it draws them, over `background`.
QImage RenderingOf(const QImage& picture, QSize size, bool stretch, const QColor& background);

}  // namespace platform
