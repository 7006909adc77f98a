#pragma once
// The picture loader behind "Bild laden": chooses the format by the file's extension, in any mix of
// upper and lower case. Bitmaps (.bmp) are read by the system's own bitmap reader, which never holds
// the whole picture; the other formats Qt reads (PNG, JPEG, GIF, ICO, ...) by Qt.

#include <QImage>
#include <QString>

namespace platform {

// Loads `fileName` stretched to width x height, as the preview shows it. A .bmp file of length 0 gives a
// null image (an empty preview). Throws PictureFileError with the text for the user:
//   "Unbekannte Bilddateierweiterung (.EXT)"      the extension, as typed, is not a known format
//   "Datei NAME kann nicht geöffnet werden"       missing, unreadable, or no regular file (a folder, a
//                                                 FIFO, a device), also behind a symbolic link
//   "Bitmap ist ungültig"                         a .bmp that is not a bitmap or is damaged
//   "EXT-Bild ist ungültig"                       a damaged file of another format
QImage LoadPictureStretched(const QString& fileName, int width, int height);

}  // namespace platform
