#include "platform/window/PictureBox.h"

#include <QPainter>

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

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    if (stretch_) {
        painter.drawImage(rect(), picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    } else {
        painter.drawImage(0, 0, picture_);
    }
}

}  // namespace platform
