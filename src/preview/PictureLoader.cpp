#include "preview/PictureLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <cstdint>
#include <istream>

#include "decoders/DescriptorStreamBuffer.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/RegularFile.h"
#include "decoders/StretchedPicture.h"
#include "decoders/bitmap/BitmapReader.h"
#include "decoders/jpeg/JpegReader.h"
#include "decoders/png/PngReader.h"
#include "preview/ColourValues.h"
#include "preview/NearestStretch.h"

namespace preview {
namespace {

[[noreturn]] void Fail(const QString& text) { throw decoders::PictureFileError(text.toStdString()); }

using Decoder = decoders::StretchedPicture (*)(std::istream& in, std::uint64_t fileSize, int width, int height,
                                               std::uint64_t maxPixels);

// The formats the system decodes itself, row by row, so that their size costs no memory: by extension.
Decoder OwnDecoder(const QString& extension) {
    static const QHash<QString, Decoder> decoders = {
        {QStringLiteral("bmp"), decoders::ReadBitmapStretched},
        {QStringLiteral("png"), decoders::ReadPngStretched},
        {QStringLiteral("jpg"), decoders::ReadJpegStretched},
        {QStringLiteral("jpeg"), decoders::ReadJpegStretched},
        {QStringLiteral("jpe"), decoders::ReadJpegStretched},
        {QStringLiteral("jfif"), decoders::ReadJpegStretched},
    };
    return decoders.value(extension, nullptr);
}

bool KnownFormat(const QString& extension) {
    return OwnDecoder(extension) != nullptr ||
           QImageReader::supportedImageFormats().contains(extension.toLatin1());
}

QString InvalidText(const QString& extension) {
    if (extension == QLatin1String("bmp")) return QString::fromUtf8(decoders::InvalidBitmapText);
    return QStringLiteral("%1-Bild ist ungültig").arg(extension.toUpper());
}

QImage LoadOwn(Decoder decode, const decoders::RegularFile& file, const QString& extension, int width,
               int height) {
    decoders::DescriptorStreamBuffer buffer(file.Descriptor());
    std::istream in(&buffer);
    decoders::StretchedPicture picture;
    try {
        picture = decode(in, file.Size(), width, height, decoders::MaxPicturePixels);
    } catch (const decoders::InvalidPicture&) {
        Fail(InvalidText(extension));
    }
    if (picture.colours.empty()) return {};
    return ImageOf(picture.colours, picture.opacity, width, height);
}

// Qt decodes a whole picture into memory, up to its limit on one image; beyond that it only says that
// it failed. The size it reads from the header tells the user why.
bool BeyondQtLimit(const QSize& size) {
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0 || size.isEmpty()) return false;
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * 4;
    return bytes > static_cast<std::uint64_t>(megabytes) * 1024 * 1024;
}

QImage LoadWithQt(QIODevice& device, const QString& extension, int width, int height) {
    QImageReader reader(&device, extension.toLatin1());
    reader.setAutoDetectImageFormat(false);  // the extension decides, as for the formats of our own
    reader.setAutoTransform(true);           // a photo taken upright shows upright
    const QSize size = reader.size();
    if (BeyondQtLimit(size)) {
        throw decoders::PictureTooLarge(static_cast<std::uint64_t>(size.width()),
                                        static_cast<std::uint64_t>(size.height()));
    }
    const QImage picture = reader.read();
    if (picture.isNull()) Fail(InvalidText(extension));
    return StretchedNearest(picture, width, height);
}

}  // namespace

QImage LoadPictureStretched(const QString& fileName, int width, int height) {
    const QString typed = QFileInfo(fileName).suffix();
    const QString extension = typed.toLower();
    if (!KnownFormat(extension)) Fail(QStringLiteral("Unbekannte Bilddateierweiterung (.%1)").arg(typed));

    const QString cannotOpen = QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(fileName);
    const decoders::RegularFile file(QFile::encodeName(fileName).toStdString());
    if (!file.IsOpen()) Fail(cannotOpen);

    if (const Decoder decode = OwnDecoder(extension)) return LoadOwn(decode, file, extension, width, height);
    // Qt reads from the file already opened, never by its name again.
    QFile device;
    if (!device.open(file.Descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) Fail(cannotOpen);
    return LoadWithQt(device, extension, width, height);
}

bool LoadsQuickly(const QString& fileName) {
    // At the bitmap reader's pace, well under a millisecond a megabyte, a few milliseconds.
    constexpr qint64 QuickBitmapBytes = 8 * 1024 * 1024;
    const QFileInfo file(fileName);
    return OwnDecoder(file.suffix().toLower()) == decoders::ReadBitmapStretched && file.size() <= QuickBitmapBytes;
}

}  // namespace preview
