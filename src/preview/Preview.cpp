#include "preview/Preview.h"

#include "preview/ColourValues.h"
#include "preview/PictureLoader.h"
#include "preview/PreviewRendering.h"

namespace preview {

QImage LoadPreview(const QString& fileName) { return LoadPictureStretched(fileName, PreviewWidth, PreviewHeight); }

void PreviewPixelsOf(const QImage& picture, const QColor& background, PreviewPixels& pixels) {
    ColourValuesInto(RenderingOf(picture, {PreviewWidth, PreviewHeight}, true, background), pixels);
}

}  // namespace preview
