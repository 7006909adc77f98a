#pragma once
// The result image as the files that makers put into their own programs (lcdtool export): a C array
// of the controller's frame bytes, an X bitmap, a PBM, a PNG. Each reads back, through "Bild laden",
// as the same frame.

#include <string>

#include "picture/ResultImage.h"

namespace lcdtool {

// Whether `name` may name a C variable: letters, digits and underscores, no digit first, no keyword.
bool IsCIdentifier(const std::string& name);

// A C identifier for the picture file `path`: its name without folder and extension, every character
// other than a letter, a digit or an underscore an underscore, an underscore before a leading digit or
// after a keyword; "picture" when nothing is left.
std::string IdentifierFor(const std::string& path);

// `const unsigned char NAME[504] = { ... };` with the frame bytes (picture/ResultFrame.h) 12 a line as
// 0x%02X, after a comment that gives their layout.
std::string CArrayText(const ResultPixels& image, const std::string& name);

// The X11 bitmap: NAME_width, NAME_height and NAME_bits, rows from the top, 11 bytes each, the least
// significant bit the leftmost pixel, 1 black.
std::string XbmText(const ResultPixels& image, const std::string& name);

// The raw PBM (P4): "P4\n84 48\n", then rows from the top, 11 bytes each, the most significant bit
// the leftmost pixel, 1 black.
std::string PbmBytes(const ResultPixels& image);

// An 84 x 48 PNG of black and white pixels, one a display pixel; false when it cannot be written.
bool WriteResultPng(const ResultPixels& image, const std::string& path);

}  // namespace lcdtool
