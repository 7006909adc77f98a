#pragma once
// The frames of a picture file, for lcdtool play: an animated GIF or WebP frame by frame through the
// other formats' readers (OtherFormats.h), as any other file of theirs; a PNG, animated (APNG, also as
// .apng) or not, by the system's own reader; the system's other formats as one frame, loaded as "Bild
// laden" loads it. Each frame is stretched to width x height.

#include <memory>
#include <string>

#include "decoders/AnimationFrames.h"
#include "decoders/StretchSampling.h"
#include "preview/OtherFormats.h"

namespace preview {

// Whether a file of `extension` (in lower case) is one that OpenFrames opens.
bool OpensAsFrames(const std::string& extension, const OtherFormats& others);

// Opens `fileName`; the frames read from it as they are asked for. Throws PictureFileError with the
// loader's texts (PictureLoader.h) when it cannot be opened or is not of its format; the frames' Next()
// throws it with "EXT-Bild ist ungültig" for a damaged frame.
// `sampling` as for LoadPictureStretched; an animated PNG is averaged when its canvas is of at most a
// megapixel, else sampled nearest.
std::unique_ptr<decoders::AnimationFrames> OpenFrames(const std::string& fileName, const std::string& shownName,
                                                     int width, int height, const OtherFormats& others,
                                                     decoders::StretchSampling sampling);

}  // namespace preview
