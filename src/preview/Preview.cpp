/*
 * Binds the picture loader and the drawing over a background to the one preview size, so that
 * callers give no width or height; the loader's exceptions pass through to them.
 */
#include "preview/Preview.h"

#include "preview/DrawnOver.h"
#include "preview/PictureLoader.h"

namespace preview {

decoders::StretchedPicture LoadPreview(const std::string& fileName, const std::string& shownName,
                                       const OtherFormats& others, decoders::StretchSampling sampling) {
    return LoadPictureStretched(fileName, shownName, PreviewWidth, PreviewHeight, others, sampling);
}

void PreviewPixelsOf(const decoders::StretchedPicture& picture, ColourValue background, PreviewPixels& pixels) {
    DrawPictureOver(picture, background, pixels);
}

}  // namespace preview
