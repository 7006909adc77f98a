#pragma once
// The preview (../Preview.h) as the window holds and draws it: Qt images, and Qt's readers for the
// formats the system has no decoder of its own for.

#include <QColor>
#include <QImage>
#include <QString>

#include "picture/ResultImage.h"

namespace platform {

// A null image for an empty picture. Throws decoders::PictureFileError (../PictureLoader.h).
QImage LoadImageStretched(const QString& fileName, int width, int height);
QImage LoadPreviewImage(const QString& fileName);

// The preview box's `picture` over `background`, as "Bild > S/W" reads it.
void PreviewPixelsOf(const QImage& picture, const QColor& background, PreviewPixels& pixels);

}  // namespace platform
