#pragma once
// The picture loader behind "Bild laden": chooses the format by the file's extension, in any mix of
// upper and lower case. The formats of the system's own decoders (src/decoders/: BMP, PNG, JPEG as
// .jpg, .jpeg, .jpe and .jfif, turned upright as its EXIF orientation says, PBM, XBM, and a frame as a
// C array in .c or .h) are read row by row and never held whole, so that their size costs no memory;
// the other formats (OtherFormats.h) are read as their reader reads them.

#include <string>

#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"
#include "preview/OtherFormats.h"

namespace preview {

// Loads `fileName` (the name as the system's file calls take it) stretched to width x height, as the
// preview shows it, or averaged (decoders/StretchSampling.h) as lcdtool may ask. A .bmp file of length 0 gives an empty picture (an empty preview). Throws
// PictureFileError with the text for the user:
//   "Unbekannte Bilddateierweiterung (.EXT)"      the extension, as typed, is not a known format
//   "Datei NAME kann nicht geöffnet werden"       missing, unreadable, or no regular file (a folder, a
//                                                 FIFO, a device), also behind a symbolic link
//   "Bitmap ist ungültig"                         a .bmp that is not a bitmap or is damaged
//   "C-Array ist ungültig"                        a .c or .h without the frame's 504 numbers
//   "EXT-Bild ist ungültig"                       a damaged file of another format
//   "Bild ist zu groß (W × H Pixel)"              more pixels than the decoders take (PictureLimits.h),
//                                                 or than the reader of another format takes
// `shownName` is the name as the texts show it.
decoders::StretchedPicture LoadPictureStretched(
    const std::string& fileName, const std::string& shownName, int width, int height, const OtherFormats& others,
    decoders::StretchSampling sampling = decoders::StretchSampling::Nearest);

// Whether the system decodes `extension` (in lower case) itself, or leaves it to the other formats.
bool HasOwnDecoder(const std::string& extension);

// Whether loading `fileName` is sure to take no more than milliseconds: a bitmap of a few megabytes,
// since the bitmap reader's work is bounded by the bytes of its file. Any other format can claim a
// huge picture in a small file (a megabyte of PNG inflates to a gigabyte of pixels).
bool LoadsQuickly(const std::string& fileName);

}  // namespace preview
