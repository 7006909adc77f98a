#pragma once
// Stretches a picture to a size by dropping or repeating rows and columns, with no averaging, in the
// same mapping that the bitmap reader samples with.

#include <QImage>

namespace preview {

// A null picture stays null. The result keeps transparency.
QImage StretchedNearest(const QImage& picture, int width, int height);

}  // namespace preview
