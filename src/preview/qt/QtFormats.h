#pragma once
// The other formats (../OtherFormats.h) as Qt's image readers read them: GIF, ICO, and with Qt's
// image-format plugins WebP, TIFF, TGA, ...; each decoded whole, up to Qt's limit on one image, turned
// upright as its orientation tag says, then stretched or averaged as the system's own decoders do it.

#include "preview/OtherFormats.h"

namespace preview {

class QtFormats final : public OtherFormats {
public:
    bool Knows(const std::string& extension) const override;
    OtherFormatRead Read(int descriptor, const std::string& extension, int width, int height,
                         decoders::StretchSampling sampling) const override;
    OtherAnimationOpen OpenAnimation(int descriptor, const std::string& extension, int width, int height,
                                     decoders::StretchSampling sampling) const override;
};

// One for the program.
const OtherFormats& QtImageFormats();

}  // namespace preview
