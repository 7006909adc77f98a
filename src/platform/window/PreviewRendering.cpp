/*
 * Draws a picture onto a painter's surface; RenderingOf runs the same drawing on an image filled
 * with the background.
 */
#include "platform/window/PreviewRendering.h"

#include "preview/qt/NearestStretch.h"

namespace platform {

void DrawPicture(QPainter& painter, const QImage& picture, QSize size, bool stretch) {
    if (picture.isNull()) return;
    if (stretch && picture.size() != size) {
        painter.drawImage(0, 0, preview::StretchedNearest(picture, size.width(), size.height()));
    } else {
        // Unstretched, a larger picture is clipped by the surface and a smaller one leaves the
        // background visible.
        painter.drawImage(0, 0, picture);
    }
}

QImage RenderingOf(const QImage& picture, QSize size, bool stretch, const QColor& background) {
    QImage rendering(size, QImage::Format_RGB32);
    rendering.fill(background);
    QPainter painter(&rendering);
    DrawPicture(painter, picture, size, stretch);
    return rendering;
}

}  // namespace platform
