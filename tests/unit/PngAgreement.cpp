/*
 * Decodes the same PNG bytes along two paths and words the first difference as text. Qt's path
 * decodes the whole picture once and stretches it for each size, while the reader's path decodes
 * anew, straight to that size. Both end as a QImage, null for a refusal, so refusals and pixels
 * are compared alike.
 */
#include "PngAgreement.h"

#include <QBuffer>
#include <QImageReader>

#include <sstream>

#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/png/PngReader.h"
#include "preview/qt/ColourValues.h"
#include "preview/qt/NearestStretch.h"

namespace testing_support {

QImage QtPngDecode(const std::string& bytes) {
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // The buffer points at data and the image reader at the buffer, so they are declared in this
    // order and destroyed in reverse.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage OwnPngDecode(const std::string& bytes, int width, int height) {
    std::istringstream in(bytes);
    try {
        const decoders::StretchedPicture picture =
            decoders::ReadPngStretched(in, bytes.size(), width, height, decoders::MaxPicturePixels);
        return preview::ImageOf(picture.colours, picture.opacity, width, height);
    } catch (const decoders::InvalidPicture&) {
        return {};
    }
}

std::string PngDisagreement(const std::string& bytes, const std::vector<QSize>& sizes) {
    const QImage qt = QtPngDecode(bytes);
    for (const QSize& size : sizes) {
        const int width = size.width(), height = size.height();
        const QImage own = OwnPngDecode(bytes, width, height);
        std::ostringstream text;
        text << "at " << width << " x " << height << ": ";
        if (qt.isNull() || own.isNull()) {
            // Both refusing counts as agreement, yet the reader is still tried at the remaining
            // sizes.
            if (qt.isNull() == own.isNull()) continue;
            text << (qt.isNull() ? "Qt refuses the file, the reader loads it" : "the reader refuses the file, Qt loads it");
            return text.str();
        }
        const QImage expected = preview::StretchedNearest(qt, width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // pixel() gives an ARGB value whatever format an image is stored in, so opacity is
                // compared too: 80ff0000 and ffff0000 differ by it alone.
                if (own.pixel(x, y) != expected.pixel(x, y)) {
                    // std::hex stays in force once set, so it follows the coordinates, which print
                    // in decimal, and covers both pixel values.
                    text << "pixel " << x << ", " << y << std::hex << ": reader " << own.pixel(x, y) << ", Qt "
                         << expected.pixel(x, y);
                    return text.str();
                }
            }
        }
    }
    // Reached when no size showed a difference, and also when sizes is empty.
    return {};
}

}  // namespace testing_support
