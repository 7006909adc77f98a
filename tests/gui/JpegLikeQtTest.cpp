// The JPEG reader gives what Qt's own reader gives (QImageReader with auto-transform, as the loader used
// it for JPEG files), stretched with the same mapping, pixel for pixel: on JPEG files of every layout a
// camera or an image program writes, at sizes around the block and row-group boundaries where rows are
// skipped, in every EXIF orientation, and when damaged in ways that Qt still loads or refuses.

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>
#include <string>
#include <vector>

#include "JpegFiles.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/jpeg/JpegReader.h"
#include "preview/qt/ColourValues.h"
#include "preview/qt/NearestStretch.h"

using testing_support::ExifOrientationBlock;
using testing_support::JpegColours;
using testing_support::JpegFile;
using testing_support::JpegLayout;
using testing_support::JpegScan;
using testing_support::WithApp1;

namespace {

// Gradients with noise, as a photo has: every block holds detail, and neighbouring rows and columns
// differ, so that a row or column off by one shows.
testing_support::JpegPixelAt Photo(int width, int height) {
    return [=](int x, int y) {
        const std::uint32_t noise = (static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u) >> 27;
        const std::uint32_t red = static_cast<std::uint32_t>(x * 200 / width) + noise;
        const std::uint32_t green = static_cast<std::uint32_t>(y * 200 / height) + (noise ^ 9);
        const std::uint32_t blue = static_cast<std::uint32_t>((x + y) * 100 / (width + height)) + 2 * noise;
        return red | green << 8 | blue << 16 | (255 - red) << 24;
    };
}

QByteArray Photo(JpegLayout layout) {
    return QByteArray::fromStdString(JpegFile(layout, Photo(layout.width, layout.height)));
}

JpegLayout Layout(int width, int height, int hSampling = 2, int vSampling = 2) {
    JpegLayout layout;
    layout.width = width;
    layout.height = height;
    layout.hSampling = hSampling;
    layout.vSampling = vSampling;
    return layout;
}

// Where the first scan's entropy-coded data begins: after the first start-of-scan segment.
qsizetype ScanData(const QByteArray& jpeg) {
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    return sos + 2 + ((static_cast<unsigned char>(jpeg[sos + 2]) << 8) | static_cast<unsigned char>(jpeg[sos + 3]));
}

// The EXIF block of ExifOrientationBlock, changed at `at` (counted from the TIFF header) to `bytes`.
QByteArray ExifChanged(int orientation, qsizetype at, const QByteArray& bytes) {
    QByteArray block = QByteArray::fromStdString(ExifOrientationBlock(orientation, false));
    return block.replace(6 + at, bytes.size(), bytes);
}

QByteArray WithExif(const QByteArray& jpeg, const QByteArray& block) {
    return QByteArray::fromStdString(WithApp1(jpeg.toStdString(), block.toStdString()));
}

const char* const Invalid = "Bild ist ungültig";
const char* const AsQt = "as Qt";  // loads, with Qt's pixels
const char* const TooManyScans = "JPEG-Bild hat zu viele Scans (mehr als 16 für einen Farbkanal)";

// What each file of the JPEG fuzzer's seed corpus gives: Qt's picture, or the error.
struct SeedCase {
    const char* file;
    const char* result;
};

const SeedCase Seeds[] = {
    {"sound-420.jpg", AsQt},
    {"sound-422.jpg", AsQt},
    {"sound-444.jpg", AsQt},
    {"sound-gray.jpg", AsQt},
    {"sound-progressive.jpg", AsQt},
    {"sound-restart.jpg", AsQt},
    {"sound-arithmetic.jpg", AsQt},
    {"sound-cmyk.jpg", AsQt},
    {"sound-ycck.jpg", AsQt},
    {"sound-1x1.jpg", AsQt},
    {"sound-exif-6.jpg", AsQt},
    {"sound-exif-3-big-endian.jpg", AsQt},
    {"sound-two-components.jpg", Invalid},
    {"empty.jpg", Invalid},
    {"soi-only.jpg", Invalid},
    {"not-jpeg.jpg", Invalid},
    {"cut-in-quantization-table.jpg", Invalid},
    {"cut-in-frame-header.jpg", Invalid},
    {"cut-in-huffman-table.jpg", Invalid},
    {"cut-before-scan.jpg", Invalid},
    {"cut-in-scan.jpg", AsQt},  // the rest gray
    {"unknown-marker.jpg", Invalid},
    {"bad-segment-length.jpg", Invalid},
    {"huffman-table-bad-class.jpg", Invalid},
    {"quantization-table-bad-index.jpg", Invalid},
    {"sampling-factor-0.jpg", Invalid},
    {"sampling-factor-5.jpg", Invalid},
    {"scan-unknown-component.jpg", Invalid},
    {"width-zero.jpg", Invalid},
    {"height-zero.jpg", Invalid},
    // libjpeg takes at most 65500 pixels a side, which the format exceeds.
    {"width-past-libjpeg.jpg", "Bild ist zu groß (65.535 × 2 Pixel)"},
    {"huge-65535-square.jpg", "Bild ist zu groß (65.535 × 65.535 Pixel)"},
    {"more-pixels-than-decoders-take.jpg", "Bild ist zu groß (40.000 × 40.000 Pixel)"},
    // 400 megapixels, progressive 4:4:4: 2.4 GB of coefficients.
    {"huge-progressive.jpg", "Bild ist zu groß (20.000 × 20.000 Pixel)"},
    // 900 megapixels, beyond Qt, with the data of a small picture: loads, all gray past the data.
    {"large-baseline-no-data.jpg", "gray"},
    // Headers of 1024 x 1024 followed by 100 scans of ten bytes each, no data: refused at the scan
    // that puts a component into its 17th, before a pass over the picture for each of the rest.
    {"many-empty-scans-progressive.jpg", TooManyScans},
    {"many-empty-scans-arithmetic.jpg", TooManyScans},
    {"many-empty-scans-baseline.jpg", TooManyScans},
    {"empty-scans-at-the-limit.jpg", "gray"},  // 16 scans
    // The EXIF block with orientation 6, then 2000 empty APP1 segments: Qt's orientation, at once.
    {"many-app1-segments.jpg", AsQt},
    // Malformed EXIF blocks are no orientation.
    {"exif-cut-in-header.jpg", AsQt},
    {"exif-entry-count-huge.jpg", AsQt},
    {"exif-ifd-loop.jpg", AsQt},
    {"exif-offset-huge.jpg", AsQt},
    {"exif-orientation-256.jpg", AsQt},
};

QString SeedFolder() { return QStringLiteral(LCD_SOURCE_DIR "/fuzz/corpus/jpeg"); }

}  // namespace

class JpegLikeQtTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    void Row(const QString& name, const QByteArray& file, int width = 168, int height = 96, bool qtLoads = true) {
        QTest::newRow(qPrintable(name)) << file << width << height << qtLoads;
    }

private slots:
    void sameAsQt_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("width");  // of the stretched copy
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("qtLoads");

        // Every subsampling, in one scan and progressive, at sizes whose rows the preview takes every
        // few rows (skips from and to the middle of row groups and block rows), takes nearly every row,
        // or repeats, and at small and odd target sizes.
        const struct {
            const char* name;
            int h, v;
        } samplings[] = {{"4:4:4", 1, 1}, {"4:2:2", 2, 1}, {"4:4:0", 1, 2}, {"4:2:0", 2, 2},
                         {"4:1:1", 4, 1}, {"1x4", 1, 4},  {"4x2", 4, 2},  {"2x4", 2, 4}};
        const struct {
            int width, height;
        } sizes[] = {{200, 333}, {57, 131}, {333, 97}};
        const struct {
            int width, height;
        } targets[] = {{168, 96}, {7, 5}, {31, 250}};
        for (const auto& s : samplings) {
            for (const bool progressive : {false, true}) {
                for (const auto& size : sizes) {
                    JpegLayout layout = Layout(size.width, size.height, s.h, s.v);
                    layout.progressive = progressive;
                    const QByteArray file = Photo(layout);
                    for (const auto& target : targets) {
                        Row(QString("%1 %2 %3x%4 to %5x%6")
                                .arg(s.name, progressive ? "progressive" : "baseline")
                                .arg(size.width).arg(size.height).arg(target.width).arg(target.height),
                            file, target.width, target.height);
                    }
                }
            }
        }

        JpegLayout gray = Layout(203, 151, 1, 1);
        gray.colours = JpegColours::Gray;
        Row("grayscale", Photo(gray));
        gray.hSampling = gray.vSampling = 2;  // one component, written with a sampling factor of 2
        Row("grayscale sampled 2x2", Photo(gray));
        gray.progressive = true;
        Row("grayscale progressive", Photo(gray));
        JpegLayout cmyk = Layout(190, 170, 1, 1);
        cmyk.colours = JpegColours::Cmyk;
        Row("CMYK with Adobe marker", Photo(cmyk));
        cmyk.colours = JpegColours::Ycck;
        cmyk.hSampling = cmyk.vSampling = 2;
        Row("YCCK with Adobe marker, 4:2:0", Photo(cmyk));
        JpegLayout two = Layout(40, 30, 1, 1);
        two.colours = JpegColours::TwoComponents;
        Row("two components", Photo(two), 168, 96, false);
        JpegLayout restarts = Layout(300, 211);
        restarts.restartRows = 1;
        Row("restart marker every MCU row", Photo(restarts));
        JpegLayout arithmetic = Layout(250, 180);
        arithmetic.arithmetic = true;
        Row("arithmetic coding", Photo(arithmetic));
        arithmetic.progressive = true;
        Row("arithmetic coding, progressive", Photo(arithmetic));
        // Scan scripts as encoders write them, and with a component in 16 scans, the most the reader
        // decodes: the DC in a scan of its own, the AC in bands, refined bit by bit.
        JpegLayout cmykProgressive = Layout(190, 170, 1, 1);
        cmykProgressive.colours = JpegColours::Cmyk;
        cmykProgressive.progressive = true;  // libjpeg's progression: 18 scans, 6 for each component
        Row("CMYK progressive", Photo(cmykProgressive));
        JpegLayout bands = Layout(203, 151, 1, 1);
        bands.colours = JpegColours::Gray;
        bands.scans = {{{0}, 0, 0, 0, 1}, {{0}, 0, 0, 1, 0}};
        for (int band = 0; band < 14; ++band) bands.scans.push_back({{0}, 1 + band * 4, band == 13 ? 63 : 4 + band * 4, 0, 0});
        Row("grayscale in 16 scans", Photo(bands));
        JpegLayout luma = Layout(250, 180);
        luma.scans = {{{0, 1, 2}, 0, 0, 0, 0}, {{1}, 1, 63, 0, 0}, {{2}, 1, 63, 0, 0}};
        for (int band = 0; band < 3; ++band) luma.scans.push_back({{0}, 1 + band * 21, 21 + band * 21, 0, 3});
        for (int bit = 3; bit > 0; --bit) {
            for (int band = 0; band < 4; ++band) luma.scans.push_back({{0}, 1 + band * 16, band == 3 ? 63 : 16 + band * 16, bit, bit - 1});
        }
        Row("luminance in 16 scans, refined bit by bit", Photo(luma));
        JpegLayout poor = Layout(260, 190);
        poor.quality = 10;
        Row("quality 10", Photo(poor));
        Row("1 x 1", Photo(Layout(1, 1)));
        Row("2 x 1, 4:2:0", Photo(Layout(2, 1)));
        Row("5 x 3, smaller than the target", Photo(Layout(5, 3)));
        Row("17 x 9, odd", Photo(Layout(17, 9)));
        Row("1 x 300, one column", Photo(Layout(1, 300)));
        Row("900 x 2, two rows", Photo(Layout(900, 2)));

        // The orientations, on a picture that is neither square nor symmetric, in both byte orders.
        const QByteArray coded = Photo(Layout(120, 70));
        for (int orientation = 1; orientation <= 8; ++orientation) {
            for (const bool bigEndian : {false, true}) {
                Row(QString("EXIF orientation %1, %2").arg(orientation).arg(bigEndian ? "big-endian" : "little-endian"),
                    WithExif(coded, QByteArray::fromStdString(ExifOrientationBlock(orientation, bigEndian))));
            }
        }
        Row("EXIF orientation 6, to a target larger than the picture",
            WithExif(Photo(Layout(30, 11)), QByteArray::fromStdString(ExifOrientationBlock(6, false))), 168, 96);
        // Malformed EXIF blocks: the orientation that Qt takes from them, or none.
        const QByteArray xmp("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42);
        Row("EXIF after an XMP segment", WithExif(WithExif(coded, QByteArray::fromStdString(ExifOrientationBlock(6, false))), xmp));
        Row("EXIF before an XMP segment", WithExif(WithExif(coded, xmp), QByteArray::fromStdString(ExifOrientationBlock(6, false))));
        Row("EXIF orientation 9", WithExif(coded, ExifChanged(9, 0, {})));
        Row("EXIF orientation 0", WithExif(coded, ExifChanged(0, 0, {})));
        Row("EXIF orientation as a LONG", WithExif(coded, ExifChanged(6, 12, QByteArray("\x04\x00", 2))));
        Row("EXIF orientation with 2 values", WithExif(coded, ExifChanged(6, 14, QByteArray("\x02", 1))));
        Row("EXIF IFD0 offset past the block", WithExif(coded, ExifChanged(6, 4, QByteArray("\x00\x01", 2))));
        Row("EXIF IFD0 offset into the header", WithExif(coded, ExifChanged(6, 4, QByteArray("\x04", 1))));
        Row("EXIF unknown byte order", WithExif(coded, ExifChanged(6, 0, "IM")));
        Row("EXIF wrong magic number", WithExif(coded, ExifChanged(6, 2, QByteArray("\x2B", 1))));
        Row("EXIF cut after the value", WithExif(coded, ExifChanged(6, 0, {}).left(6 + 20)));
        Row("EXIF cut in the entry", WithExif(coded, ExifChanged(6, 0, {}).left(6 + 16)));
        Row("EXIF header only", WithExif(coded, QByteArray("Exif\0\0", 6)));
        {
            // IFD0 without the orientation links to IFD1, which has it.
            QByteArray linked = ExifChanged(6, 10, QByteArray("\x00\x01", 2));  // IFD0's entry: another tag
            linked.replace(6 + 22, 4, QByteArray("\x1A\x00\x00\x00", 4));       // IFD1 at 26
            linked += QByteArray::fromStdString(ExifOrientationBlock(6, false)).mid(6 + 8);
            Row("EXIF orientation in IFD1", WithExif(coded, linked));
            QByteArray backwards = linked;
            backwards.replace(6 + 22, 4, QByteArray("\x08\x00\x00\x00", 4));  // IFD1 is IFD0 again
            Row("EXIF IFD1 linked backwards", WithExif(coded, backwards));
        }

        // Damaged files: cut short in the pixels (Qt loads them, the rest gray), with corrupt pixel
        // data, cut in the header, or not a JPEG at all.
        const QByteArray baseline = Photo(Layout(301, 203));
        JpegLayout progressiveLayout = Layout(301, 203);
        progressiveLayout.progressive = true;
        const QByteArray progressive = Photo(progressiveLayout);
        Row("baseline cut in the middle", baseline.left(baseline.size() / 2));
        Row("baseline cut right after the scan header", baseline.left(ScanData(baseline)));
        Row("progressive cut in the middle", progressive.left(progressive.size() / 2));
        Row("progressive cut in its first scan", progressive.left(ScanData(progressive) + 100));
        Row("EXIF orientation 8, cut in the middle",
            WithExif(baseline.left(baseline.size() * 2 / 3), QByteArray::fromStdString(ExifOrientationBlock(8, true))));
        // Bytes of the pixel data changed, none of them into or after a marker's 0xFF.
        QByteArray corrupt = baseline;
        for (qsizetype at = ScanData(baseline) + 3000; at < ScanData(baseline) + 3400; at += 7) {
            if (corrupt[at - 1] != '\xFF' && corrupt[at] != '\xFF' && corrupt[at] != '\xEF') corrupt[at] = static_cast<char>(corrupt[at] ^ 0x10);
        }
        Row("corrupt pixel data", corrupt);
        QByteArray badMarker = baseline;
        badMarker.replace(ScanData(baseline) + 3000, 2, QByteArray("\xFF\x55", 2));
        Row("unknown marker in the pixel data", badMarker, 168, 96, false);
        QByteArray marker = baseline;
        marker.replace(ScanData(baseline) + 5000, 2, QByteArray("\xFF\xD0", 2));
        Row("stray restart marker in the pixel data", marker);
        Row("cut in the frame header", baseline.left(baseline.indexOf("\xFF\xC0") + 6), 168, 96, false);
        Row("cut before the scan", baseline.left(baseline.indexOf("\xFF\xDA")), 168, 96, false);
        Row("no start-of-image marker", baseline.mid(2), 168, 96, false);
        Row("empty", QByteArray(), 168, 96, false);
        QByteArray twoScans = baseline;
        twoScans.insert(twoScans.size() - 2, baseline.mid(baseline.indexOf("\xFF\xDA"), 200));
        Row("second scan in a baseline file", twoScans, 168, 96, false);
    }
    void everySeedHasACase() {
        QStringList named;
        for (const SeedCase& c : Seeds) named << QString::fromLatin1(c.file);
        named.sort();
        QStringList files = QDir(SeedFolder()).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, named);
    }

    void seed_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("result");
        for (const SeedCase& c : Seeds) QTest::newRow(c.file) << QString::fromLatin1(c.file) << QString::fromUtf8(c.result);
    }
    void seed() {
        QFETCH(QString, file);
        QFETCH(QString, result);
        QFile in(SeedFolder() + QLatin1Char('/') + file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const std::string bytes = in.readAll().toStdString();
        std::istringstream stream(bytes);
        QString got;
        decoders::StretchedPicture ours;
        try {
            ours = decoders::ReadJpegStretched(stream, bytes.size(), 168, 96, decoders::MaxPicturePixels);
        } catch (const decoders::PictureFileError& error) {
            got = QString::fromUtf8(error.what());
        }
        if (result == QLatin1String(AsQt)) {
            QVERIFY2(got.isEmpty(), qPrintable(got));
            QImageReader reader(in.fileName(), "jpg");
            reader.setAutoTransform(true);
            std::vector<ColourValue> expected(168 * 96);
            preview::ColourValuesInto(preview::StretchedNearest(reader.read(), 168, 96), expected);
            QVERIFY(ours.colours == expected);
        } else if (result == QLatin1String("gray")) {
            QVERIFY2(got.isEmpty(), qPrintable(got));
            QVERIFY(ours.colours == std::vector<ColourValue>(168 * 96, 0x808080));
        } else {
            QCOMPARE(got, result);
        }
    }

    void sameAsQt() {
        QFETCH(QByteArray, file);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, qtLoads);
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("case.jpg");
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(out.write(file), file.size());
        }
        QImageReader reader(path, "jpg");
        reader.setAutoTransform(true);
        const QImage full = reader.read();
        QCOMPARE(!full.isNull(), qtLoads);

        std::istringstream in(file.toStdString());
        if (!qtLoads) {
            QVERIFY_THROWS_EXCEPTION(decoders::InvalidPicture,
                                     decoders::ReadJpegStretched(in, static_cast<std::uint64_t>(file.size()), width,
                                                                 height, decoders::MaxPicturePixels));
            return;
        }
        const decoders::StretchedPicture ours =
            decoders::ReadJpegStretched(in, static_cast<std::uint64_t>(file.size()), width, height, decoders::MaxPicturePixels);
        QVERIFY(ours.opacity.empty());
        std::vector<ColourValue> expected(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        preview::ColourValuesInto(preview::StretchedNearest(full, width, height), expected);
        QCOMPARE(ours.colours.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (ours.colours[i] != expected[i]) {
                QFAIL(qPrintable(QString("pixel (%1, %2) of %3 x %4 is %5, Qt's is %6")
                                     .arg(i % static_cast<std::size_t>(width)).arg(i / static_cast<std::size_t>(width))
                                     .arg(width).arg(height)
                                     .arg(ours.colours[i], 6, 16, QChar('0')).arg(expected[i], 6, 16, QChar('0'))));
            }
        }
    }
};

QTEST_MAIN(JpegLikeQtTest)
#include "JpegLikeQtTest.moc"
