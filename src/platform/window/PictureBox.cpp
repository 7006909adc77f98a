/*
 * Holds a picture and the stretch flag; painting and Rendering both go through PreviewRendering,
 * so they follow the same drawing rules.
 */
#include "platform/window/PictureBox.h"

#include <QPainter>

#include "platform/window/PreviewRendering.h"

namespace platform {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

void PictureBox::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

// Draws afresh from the held picture, so a repaint still pending does not matter.
QImage PictureBox::Rendering(const QColor& background) const {
    return RenderingOf(picture_, size(), stretch_, background);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawPicture(painter, picture_, size(), stretch_);
}

}  // namespace platform
