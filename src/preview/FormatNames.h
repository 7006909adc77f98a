#pragma once
// How the loaders name a file's format: by the extension of its name, and in the texts that say a file
// of that format is damaged or of a variant not read.

#include <string>

namespace preview {

// What follows the last dot of the file's own name, as typed; empty without a dot.
std::string TypedExtension(const std::string& fileName);

// Formats are named in ASCII; other bytes stay as they are, and such an extension is known to no one.
std::string Lowered(std::string text);

// "Bitmap ist ungültig", "C-Array ist ungültig", or "EXT-Bild ist ungültig" for `extension` (lower case).
std::string InvalidText(const std::string& extension);

// "Bitmap wird nicht unterstützt (VARIANT)" or "EXT-Bild wird nicht unterstützt (VARIANT)" for a valid
// file of `extension` (lower case) whose variant its decoder does not read.
std::string UnsupportedText(const std::string& extension, const std::string& variant);

}  // namespace preview
