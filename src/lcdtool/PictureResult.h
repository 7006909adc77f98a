#pragma once
// The result image of `lcdtool picture`: the file loaded as "Bild laden" loads it (or averaged), into
// the same 168 x 96 preview, then turned into black and white as "Bild > S/W" does (or dithered),
// without a window.

#include <optional>
#include <string>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"
#include "picture/Dithering.h"
#include "picture/ResultImage.h"

namespace lcdtool {

// What the preview shows where the picture is transparent, in place of the window's background: the
// window colour of Qt's usual light palette, which is what Form1 shows on most desktops.
inline constexpr ColourValue PreviewBackground = 0xEFEFEF;

struct PictureOptions {
    int position = 50;                     // the scroll bar's position, 0..100
    std::optional<Dithering> dithering;    // none: the window's threshold alone
    bool invert = false;                   // black and white swapped at the end
    // How the file is stretched to the preview: nearest as the window does it, or averaged.
    decoders::StretchSampling sampling = decoders::StretchSampling::Nearest;
};

// Throws decoders::PictureFileError with the loader's text, as the window shows it.
ResultPixels PictureResult(const std::string& file, const PictureOptions& options);

// A picture loaded into the preview's 168 x 96 (or empty: none), turned into black and white.
ResultPixels ResultOf(const decoders::StretchedPicture& preview, const PictureOptions& options);

}  // namespace lcdtool
