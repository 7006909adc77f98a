/*
 * Takes the extension from a file name and builds the German error texts from it, changing case in
 * ASCII letters only.
 */
#include "preview/FormatNames.h"

#include "decoders/PictureFileError.h"

namespace preview {
namespace {

std::string Uppered(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

std::string TypedExtension(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension, while ".png" has
    // "png".
    if (dot == std::string::npos || dot < nameStart) return {};
    return fileName.substr(dot + 1);
}

std::string Lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Expects the extension in lower case: "BMP" would miss the bitmap text and give "BMP-Bild ist
// ungültig".
std::string InvalidText(const std::string& extension) {
    if (extension == "bmp") return decoders::InvalidBitmapText;
    if (extension == "c" || extension == "h") return decoders::InvalidCArrayText;
    return Uppered(extension) + "-Bild ist ungültig";
}

std::string UnsupportedText(const std::string& extension, const std::string& variant) {
    // Bitmaps have a word of their own, so "bmp" gives "Bitmap" where "png" gives "PNG-Bild".
    const std::string format = extension == "bmp" ? std::string("Bitmap") : Uppered(extension) + "-Bild";
    return format + " wird nicht unterstützt (" + variant + ")";
}

}  // namespace preview
