#pragma once
// Writes a picture as an 8-bit RGB PNG file through libpng. Qt's own writer would first load every
// image-format plugin installed (WebP, TIFF, MNG, ... and their libraries), some milliseconds of
// every lcdtool call that writes a PNG, for a format it has built in.

#include <QImage>

#include <string>

namespace lcdtool {

// `picture` in any format without transparency; false when the file cannot be written.
bool WritePng(const QImage& picture, const std::string& path);

}  // namespace lcdtool
