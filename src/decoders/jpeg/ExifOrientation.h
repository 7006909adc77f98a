#pragma once
// The orientation a photo's EXIF block gives (tag 0x0112), read as Qt's JPEG reader reads it, so that
// a photo shows the same way in both: the APP1 segments of the file are taken together, in order, and
// must begin with "Exif\0\0" and a TIFF header in either byte order; the directories (IFD0 and the ones
// it links to, at most 10, never backwards) are searched for the first orientation entry, which must be
// one SHORT of 1 to 8. Anything else, a block cut short or malformed included, is Upright.

#include <string_view>

#include "decoders/jpeg/Orientation.h"

namespace decoders::jpeg {

// `app1` is the payload of the header's APP1 segments, one after the other, without their markers and
// lengths, as far as ExifSegments keeps them.
Orientation ExifOrientation(std::string_view app1);

}  // namespace decoders::jpeg
