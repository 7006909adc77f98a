/*
 * Connects the window's Qt images with the preview loader: files come in as stretched images, and
 * a held picture goes out as colour values drawn over a background.
 */
#include "platform/window/PreviewImage.h"

#include <QFile>

#include "preview/PictureLoader.h"
#include "preview/qt/ColourValues.h"
#include "preview/qt/NearestStretch.h"
#include "preview/qt/QtFormats.h"

namespace platform {

QImage LoadImageStretched(const QString& fileName, int width, int height) {
    // The name is passed twice: in the file system's encoding for opening, and as UTF-8 for
    // messages.
    const decoders::StretchedPicture picture = preview::LoadPictureStretched(
        QFile::encodeName(fileName).toStdString(), fileName.toStdString(), width, height, preview::QtImageFormats());
    return preview::ImageOf(picture, width, height);
}

QImage LoadPreviewImage(const QString& fileName) { return LoadImageStretched(fileName, PreviewWidth, PreviewHeight); }

void PreviewPixelsOf(const QImage& picture, const QColor& background, PreviewPixels& pixels) {
    // A null picture has nothing to stretch, and one of the preview's size needs no stretching.
    const bool fits = picture.isNull() || picture.size() == QSize(PreviewWidth, PreviewHeight);
    preview::DrawnOverInto(fits ? picture : preview::StretchedNearest(picture, PreviewWidth, PreviewHeight),
                           preview::ColourValueOf(background.rgb()), pixels);
}

}  // namespace platform
