#pragma once
// The PNG reader next to Qt's own PNG reader, which decoded PNG files before it: both read the same
// bytes, and the reader's stretched copy is compared with Qt's full decode stretched the same way.

#include <QImage>
#include <QSize>

#include <string>
#include <vector>

namespace testing_support {

// Qt's full decode, as the loader used to read PNG files: the format given, not guessed. Null when Qt
// refuses the file.
QImage QtPngDecode(const std::string& bytes);

// The reader's width x height copy as the preview gets it, or a null image when it refuses the file as
// invalid. Other errors (PictureTooLarge) are thrown.
QImage OwnPngDecode(const std::string& bytes, int width, int height);

// Empty when the reader and Qt agree on the file at each of `sizes` (both refuse it, or both give the
// same pixels, opacity included), else the first difference.
std::string PngDisagreement(const std::string& bytes, const std::vector<QSize>& sizes);

}  // namespace testing_support
