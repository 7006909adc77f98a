#include "platform/window/PictureLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdint>
#include <fstream>
#include <limits>

#include "platform/picturefile/BitmapReader.h"
#include "platform/picturefile/PictureFileError.h"
#include "platform/window/ColourValues.h"
#include "platform/window/NearestStretch.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const QString& text) { throw PictureFileError(text.toStdString()); }

bool KnownFormat(const QString& extension) {
    if (extension == QLatin1String("bmp")) return true;
    return QImageReader::supportedImageFormats().contains(extension.toLatin1());
}

// Qt's limit on the memory of one image, counted here in pixels, so that a bitmap's header is judged
// before anything is allocated for it.
std::uint64_t BitmapPixelLimit() {
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(megabytes) * 1024 * 1024;
}

QImage LoadBitmap(std::ifstream& file, int width, int height) {
    file.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(file.tellg());
    const auto colours = ReadBitmapStretched(file, size, width, height, BitmapPixelLimit());
    if (colours.empty()) return {};
    return ImageOf(colours, width, height);
}

QImage LoadWithQt(const QString& fileName, const QString& extension, int width, int height) {
    QImageReader reader(fileName, extension.toLatin1());
    reader.setAutoDetectImageFormat(false);  // the extension decides, as for bitmaps
    const QImage picture = reader.read();
    if (picture.isNull()) Fail(QStringLiteral("%1-Bild ist ungültig").arg(extension.toUpper()));
    return StretchedNearest(picture, width, height);
}

}  // namespace

QImage LoadPictureStretched(const QString& fileName, int width, int height) {
    const QString typed = QFileInfo(fileName).suffix();
    const QString extension = typed.toLower();
    if (!KnownFormat(extension)) Fail(QStringLiteral("Unbekannte Bilddateierweiterung (.%1)").arg(typed));

    const QString cannotOpen = QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(fileName);
    if (QFileInfo(fileName).isDir()) Fail(cannotOpen);
    std::ifstream file(QFile::encodeName(fileName).toStdString(), std::ios::binary);
    if (!file) Fail(cannotOpen);

    if (extension == QLatin1String("bmp")) return LoadBitmap(file, width, height);
    file.close();
    return LoadWithQt(fileName, extension, width, height);
}

}  // namespace platform
