/*
 * Loads a picture file at a wanted size, choosing the reader by the file's extension. The
 * extension is checked before the file is touched; the file is then opened once, and its
 * descriptor goes either to the bitmap reader, which is given the target size, or to Qt, whose
 * full picture is stretched afterwards. Failures found here are thrown with the text for the user.
 */
#include "platform/window/PictureLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdint>
#include <istream>
#include <limits>

#include "decoders/DescriptorStreamBuffer.h"
#include "decoders/PictureFileError.h"
#include "decoders/RegularFile.h"
#include "decoders/bitmap/BitmapReader.h"
#include "platform/window/ColourValues.h"
#include "platform/window/NearestStretch.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const QString& text) { throw decoders::PictureFileError(text.toStdString()); }

// `extension` must be in lower case, as Qt lists its formats.
bool KnownFormat(const QString& extension) {
    if (extension == QLatin1String("bmp")) return true;
    return QImageReader::supportedImageFormats().contains(extension.toLatin1());
}

// Qt's limit on the memory of one image, counted here in pixels, so that a bitmap's header is judged
// before anything is allocated for it.
std::uint64_t BitmapPixelLimit() {
    const int megabytes = QImageReader::allocationLimit();
    // Qt takes 0 as no limit, so the pixel count is then unlimited too.
    if (megabytes <= 0) return std::numeric_limits<std::uint64_t>::max();
    // Widened before multiplying: 4096 megabytes would already overflow 32 bits.
    return static_cast<std::uint64_t>(megabytes) * 1024 * 1024;
}

QImage LoadBitmap(const decoders::RegularFile& file, int width, int height) {
    decoders::DescriptorStreamBuffer buffer(file.Descriptor());
    std::istream in(&buffer);
    const auto colours = decoders::ReadBitmapStretched(in, file.Size(), width, height, BitmapPixelLimit());
    // No colours means an empty picture; ImageOf would index into the empty list.
    if (colours.empty()) return {};
    return ImageOf(colours, width, height);
}

QImage LoadWithQt(QIODevice& device, const QString& extension, int width, int height) {
    QImageReader reader(&device, extension.toLatin1());
    reader.setAutoDetectImageFormat(false);  // the extension decides, as for bitmaps
    const QImage picture = reader.read();
    if (picture.isNull()) Fail(QStringLiteral("%1-Bild ist ungültig").arg(extension.toUpper()));
    return StretchedNearest(picture, width, height);
}

}  // namespace

QImage LoadPictureStretched(const QString& fileName, int width, int height) {
    // Kept as typed for the error text; the comparisons use the lower-case copy.
    const QString typed = QFileInfo(fileName).suffix();
    const QString extension = typed.toLower();
    if (!KnownFormat(extension)) Fail(QStringLiteral("Unbekannte Bilddateierweiterung (.%1)").arg(typed));

    const QString cannotOpen = QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(fileName);
    const decoders::RegularFile file(QFile::encodeName(fileName).toStdString());
    if (!file.IsOpen()) Fail(cannotOpen);

    if (extension == QLatin1String("bmp")) return LoadBitmap(file, width, height);
    // Qt reads from the file already opened, never by its name again.
    QFile device;
    // DontCloseHandle because the descriptor is only borrowed from `file`, which must outlive
    // `device`.
    if (!device.open(file.Descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) Fail(cannotOpen);
    return LoadWithQt(device, extension, width, height);
}

}  // namespace platform
