#pragma once
// The preview of "Bild laden", in one place for the window and for lcdtool picture: a file loaded and
// stretched to the preview's 168 x 96, and the preview's pixels as "Bild > S/W" reads them (as the
// preview box draws the picture, over the background where it has none).

#include <QColor>
#include <QImage>
#include <QString>

#include "picture/ResultImage.h"

namespace preview {

// Throws decoders::PictureFileError with the text for the user (PictureLoader.h).
QImage LoadPreview(const QString& fileName);

// `picture` (null: none) as the 168 x 96 preview draws it over `background`, as colour values.
void PreviewPixelsOf(const QImage& picture, const QColor& background, PreviewPixels& pixels);

}  // namespace preview
