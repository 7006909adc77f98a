#pragma once
// The preview of "Bild laden", in one place for the window and for lcdtool picture: a file loaded and
// stretched to the preview's 168 x 96, and the preview's pixels as "Bild > S/W" reads them (as the
// preview box draws the picture, over the background where it has none).

#include <string>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"
#include "picture/ResultImage.h"
#include "preview/OtherFormats.h"

namespace preview {

// Throws decoders::PictureFileError with the text for the user (PictureLoader.h). The window's preview
// is stretched by nearest sampling; lcdtool may ask for its area means instead.
decoders::StretchedPicture LoadPreview(const std::string& fileName, const std::string& shownName,
                                       const OtherFormats& others,
                                       decoders::StretchSampling sampling = decoders::StretchSampling::Nearest);

// `picture` (168 x 96, or empty: none) over `background`, as the preview box shows it.
void PreviewPixelsOf(const decoders::StretchedPicture& picture, ColourValue background, PreviewPixels& pixels);

}  // namespace preview
