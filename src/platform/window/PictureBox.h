#pragma once
// An image control: holds a picture and draws it either stretched to fill the control (rows and
// columns dropped or repeated, no averaging) or at 1:1 from the top-left corner
// (platform/window/PreviewRendering.h). Where it holds no picture the window's background shows through.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace platform {

class PictureBox final : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void SetStretch(bool stretch);
    bool Stretch() const { return stretch_; }

    const QImage& Picture() const { return picture_; }
    // A null image empties the control.
    void SetPicture(QImage picture);

    // The control's pixels exactly as it draws them, over `background` where there is no picture.
    QImage Rendering(const QColor& background) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool stretch_ = false;
};

}  // namespace platform
