#pragma once
// Averages a picture that Qt's readers decoded as the system's own decoders average theirs
// (decoders/AreaSampling.h): our own sums over its pixels, not Qt's smooth scaling, whose filter and
// rounding are Qt's and may change with it.

#include <QImage>

#include "decoders/StretchedPicture.h"

namespace preview {

// `picture` averaged into width x height (both positive), with opacity where it has an alpha channel;
// a null picture gives an empty one.
decoders::StretchedPicture AveragedPicture(const QImage& picture, int width, int height);

}  // namespace preview
