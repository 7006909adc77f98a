#pragma once
// The other formats (preview/OtherFormats.h) for lcdtool: Qt's readers in their module
// (qtformats/QtFormatsModule.h), loaded on first use from beside lcdtool's installation.

#include "preview/OtherFormats.h"

namespace lcdtool {

class ModuleFormats final : public preview::OtherFormats {
public:
    // Throw std::runtime_error naming the module when it cannot be loaded.
    bool Knows(const std::string& extension) const override;
    preview::OtherFormatRead Read(int descriptor, const std::string& extension, int width, int height,
                                  decoders::StretchSampling sampling) const override;
    preview::OtherAnimationOpen OpenAnimation(int descriptor, const std::string& extension, int width, int height,
                                              decoders::StretchSampling sampling) const override;

private:
    const preview::OtherFormats& Loaded() const;
    mutable const preview::OtherFormats* loaded_ = nullptr;
};

// One for the program. Not for two threads at once: it loads the module on first use.
const preview::OtherFormats& ModuleImageFormats();

}  // namespace lcdtool
