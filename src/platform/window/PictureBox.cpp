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

namespace {

void Draw(QPainter& painter, const QImage& picture, QSize size, bool stretch) {
    if (picture.isNull()) return;
    if (stretch && picture.size() != size) {
        painter.drawImage(0, 0, StretchedNearest(picture, size.width(), size.height()));
    } else {
        painter.drawImage(0, 0, picture);
    }
}

}  // namespace

QImage PictureBox::Rendering(const QColor& background) const {
    return RenderingOf(picture_, size(), stretch_, background);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw(painter, picture_, size(), stretch_);
}

QImage RenderingOf(const QImage& picture, QSize size, bool stretch, const QColor& background) {
    QImage rendering(size, QImage::Format_RGB32);
    rendering.fill(background);
    QPainter painter(&rendering);
    Draw(painter, picture, size, stretch);
    return rendering;
}

}  // namespace platform
