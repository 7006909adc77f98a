#pragma once
// Writes a picture as an 8-bit RGB PNG file through libpng: lcdtool's pictures need no more, and Qt's
// writer would cost every call that writes one the start of Qt and of its image-format plugins.

#include <span>
#include <string>

#include "picture/ColourValue.h"

namespace lcdtool {

// `pixels` row by row from the top-left, width x height of them; false when the file cannot be written.
bool WritePng(int width, int height, std::span<const ColourValue> pixels, const std::string& path);

}  // namespace lcdtool
