#include "platform/window/PictureBox.h"

#include <QPainter>

#include "platform/window/NearestStretch.h"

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

QImage PictureBox::Rendering(const QColor& background) const {
    QImage rendering(size(), QImage::Format_RGB32);
    rendering.fill(background);
    QPainter painter(&rendering);
    Draw(painter);
    return rendering;
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw(painter);
}

void PictureBox::Draw(QPainter& painter) const {
    if (picture_.isNull()) return;
    if (stretch_ && picture_.size() != size()) {
        painter.drawImage(0, 0, StretchedNearest(picture_, width(), height()));
    } else {
        painter.drawImage(0, 0, picture_);
    }
}

}  // namespace platform
