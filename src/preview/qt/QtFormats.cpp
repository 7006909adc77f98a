/*
 * Reads pictures through Qt's image readers from a descriptor that the caller has opened and
 * keeps. Still pictures and animations take the same first steps: wrap the descriptor, fix the
 * format by extension, compare the header's size with Qt's limit. Then Read decodes and stretches
 * at once, while OpenAnimation hands file and reader to a QtAnimation that decodes on demand.
 */
#include "preview/qt/QtFormats.h"

#include <QFile>
#include <QImageReader>

#include <cstdint>

#include "preview/qt/AreaStretch.h"
#include "preview/qt/ColourValues.h"
#include "preview/qt/QtAnimation.h"
#include "preview/qt/NearestStretch.h"

namespace preview {
namespace {

// Qt decodes a whole picture into memory, up to its limit on one image; beyond that it only says that
// it failed. The size it reads from the header tells the user why.
bool BeyondQtLimit(const QSize& size) {
    const int megabytes = QImageReader::allocationLimit();
    // A limit of 0 means that Qt sets none. An empty size means that the reader could not tell it
    // from the header; the decoding itself then decides.
    if (megabytes <= 0 || size.isEmpty()) return false;
    // Counted at 4 bytes a pixel, in 64 bits so that large sides do not overflow int. With a limit
    // of 256 megabytes, 8192 x 8192 comes to exactly 268435456 bytes and still passes; one more
    // column does not.
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * 4;
    return bytes > static_cast<std::uint64_t>(megabytes) * 1024 * 1024;
}

}  // namespace

bool QtFormats::Knows(const std::string& extension) const {
    return QImageReader::supportedImageFormats().contains(QByteArray::fromStdString(extension));
}

OtherFormatRead QtFormats::Read(int descriptor, const std::string& extension, int width, int height,
                                decoders::StretchSampling sampling) const {
    OtherFormatRead read;
    QFile device;
    // DontCloseHandle leaves the descriptor open when `device` is destroyed, as the interface
    // promises; it remains the caller's to close.
    if (!device.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        read.outcome = OtherFormatRead::Outcome::CannotOpen;
        return read;
    }
    QImageReader reader(&device, QByteArray::fromStdString(extension));
    reader.setAutoDetectImageFormat(false);  // the extension decides, as for the formats of our own
    reader.setAutoTransform(true);           // a photo taken upright shows upright
    // Asked before read(), so that an oversized picture is refused from its header, with its size
    // for the message.
    const QSize size = reader.size();
    if (BeyondQtLimit(size)) {
        read.outcome = OtherFormatRead::Outcome::TooLarge;
        read.width = static_cast<std::uint64_t>(size.width());
        read.height = static_cast<std::uint64_t>(size.height());
        return read;
    }
    const QImage picture = reader.read();
    // The outcome is still Invalid from its initialiser, which is the right answer for a picture
    // that fails to decode.
    if (picture.isNull()) return read;
    read.outcome = OtherFormatRead::Outcome::Read;
    read.picture = sampling == decoders::StretchSampling::Area ? AveragedPicture(picture, width, height)
                                                               : PictureOf(StretchedNearest(picture, width, height));
    return read;
}

OtherAnimationOpen QtFormats::OpenAnimation(int descriptor, const std::string& extension, int width, int height,
                                            decoders::StretchSampling sampling) const {
    OtherAnimationOpen opened;
    // On the heap, unlike in Read, because the frames go on reading from it after this call has
    // returned.
    auto device = std::make_unique<QFile>();
    if (!device->open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        opened.outcome = OtherAnimationOpen::Outcome::CannotOpen;
        return opened;
    }
    // The reader keeps a plain pointer to the device. Declared after it, the reader is destroyed
    // first on the early returns below.
    auto reader = std::make_unique<QImageReader>(device.get(), QByteArray::fromStdString(extension));
    reader->setAutoDetectImageFormat(false);
    reader->setAutoTransform(true);
    const QSize size = reader->size();
    if (BeyondQtLimit(size)) {
        opened.outcome = OtherAnimationOpen::Outcome::TooLarge;
        opened.width = static_cast<std::uint64_t>(size.width());
        opened.height = static_cast<std::uint64_t>(size.height());
        return opened;
    }
    if (!reader->canRead()) return opened;
    opened.outcome = OtherAnimationOpen::Outcome::Opened;
    // Moving the unique_ptrs changes the owner but not the address of the QFile, so the reader's
    // pointer to it stays valid.
    opened.frames = std::make_unique<QtAnimation>(std::move(device), std::move(reader), extension, width, height,
                                                  sampling);
    return opened;
}

const OtherFormats& QtImageFormats() {
    // Created at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QtFormats formats;
    return formats;
}

}  // namespace preview
