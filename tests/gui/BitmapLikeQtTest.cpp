// The system's own bitmap reader against Qt's: where Qt 6.4 reads a bitmap as its writer meant it, the
// preview gets the same pixels, opacity included, as from Qt's decode of the file stretched alike; and a
// bitmap with an alpha mask shows and converts exactly as the same picture as a PNG does.

#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BitmapFiles.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "platform/application/HandlerGuard.h"
#include "platform/window/PictureBox.h"
#include "platform/window/PreviewImage.h"
#include "preview/qt/NearestStretch.h"

using testing_support::BitmapFile;
using testing_support::BitmapLayout;

namespace {

constexpr std::array<std::uint32_t, 4> Argb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

BitmapLayout Layout(int width, int height, int bpp, std::uint32_t compression, int headerSize,
                    std::array<std::uint32_t, 4> masks = {}) {
    BitmapLayout l;
    l.width = width;
    l.height = height;
    l.bitsPerPixel = bpp;
    l.compression = compression;
    l.headerSize = headerSize;
    l.masks = masks;
    if (bpp == 1) l.palette = {0x000000, 0xFFFFFF};
    if (bpp == 4 || bpp == 8) l.palette = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    return l;
}

// Every row different: palette indices for 8 bits and fewer, else colours with the given opacities in
// their top byte in turn.
std::vector<std::uint32_t> Pixels(const BitmapLayout& l, const std::vector<std::uint32_t>& opacities = {0xFF}) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < l.width * l.height; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        if (l.bitsPerPixel <= 8) {
            pixels.push_back((n * 5 + n / 7) % (l.bitsPerPixel == 1 ? 2 : 6));
        } else {
            pixels.push_back((n * 0x2F3A71u & 0xFFFFFF) | opacities[n % opacities.size()] << 24);
        }
    }
    return pixels;
}

std::string File(const BitmapLayout& l, const std::vector<std::uint32_t>& opacities = {0xFF}) {
    return BitmapFile(l, Pixels(l, opacities));
}

std::string CutBy(std::string file, std::size_t bytes) { return file.substr(0, file.size() - bytes); }

const std::vector<std::uint32_t> SomeOpacities = {0x00, 0x40, 0x80, 0xFF, 0xC3, 0x01};

}  // namespace

class BitmapLikeQtTest : public QObject, testing_support::WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString Write(const QString& name, const std::string& bytes) const {
        testing_support::WriteFile(dir->filePath(name).toStdString(), bytes);
        return dir->filePath(name);
    }
    void Load(const QString& path) {
        platform::RunHandler([&] { form->LoadPreview(path); });
    }
    QImage Preview() const { return form->Image1->Rendering(form->palette().color(form->backgroundRole())); }

private slots:
    void init() {
        SetUp();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanup() {
        TearDown();
        dir.reset();
    }

    // Only files that Qt reads as meant: where it differs on purpose (channels narrower or wider than
    // 8 bits, the 16-byte OS/2 header, BI_ALPHABITFIELDS, rows cut in their padding at 4 and more bits
    // per pixel) it is no oracle.
    void readsAsQt_data() {
        QTest::addColumn<QByteArray>("bytes");
        auto row = [](const char* name, const std::string& bytes) {
            QTest::newRow(name) << QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        };
        row("os2 header, 8 bits", File(Layout(7, 3, 8, 0, 64)));
        row("os2 header, 4 bits", File(Layout(7, 3, 4, 0, 64)));
        row("os2 header, rle8", File(Layout(7, 3, 8, 1, 64)));
        BitmapLayout topDown = Layout(7, 3, 24, 0, 64);
        topDown.topDown = true;
        row("os2 header, 24 bits top-down", File(topDown));
        row("v5 header, alpha mask", File(Layout(7, 3, 32, 3, 124, Argb), SomeOpacities));
        row("v4 header, alpha in the low byte",
            File(Layout(7, 3, 32, 3, 108, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}), SomeOpacities));
        BitmapLayout alphaTopDown = Layout(7, 3, 32, 3, 124, Argb);
        alphaTopDown.topDown = true;
        row("v5 header, alpha mask, top-down", File(alphaTopDown, SomeOpacities));
        row("8 bits without the last row's padding", CutBy(File(Layout(7, 3, 8, 0, 40)), 1));
        row("1 bit without the last row's padding", CutBy(File(Layout(7, 3, 1, 0, 40)), 3));
        row("rle8 without end of bitmap", CutBy(File(Layout(7, 3, 8, 1, 40)), 2));
        row("rle4 without end of bitmap", CutBy(File(Layout(7, 3, 4, 2, 40)), 2));
        row("v5 header, alpha mask 0", File(Layout(7, 3, 32, 3, 124, {0xFF0000, 0xFF00, 0xFF, 0}), SomeOpacities));
    }
    void readsAsQt() {
        QFETCH(QByteArray, bytes);
        const QString path = Write(QStringLiteral("picture.bmp"), bytes.toStdString());
        QImageReader reader(path, "bmp");
        const QImage qt = reader.read();
        QVERIFY2(!qt.isNull(), qPrintable(reader.errorString()));
        QImage own;
        try {
            own = platform::LoadImageStretched(path, PreviewWidth, PreviewHeight);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        QCOMPARE(own.hasAlphaChannel(), qt.hasAlphaChannel());
        QCOMPARE(own.convertToFormat(QImage::Format_ARGB32),
                 preview::StretchedNearest(qt, PreviewWidth, PreviewHeight).convertToFormat(QImage::Format_ARGB32));
    }

    // A bitmap with an alpha mask is drawn over the window's background as Qt draws the PNG of it.
    void transparentBitmapShowsAsItsPng() {
        ShowForm();
        const BitmapLayout layout = Layout(7, 3, 32, 3, 124, Argb);
        const std::vector<std::uint32_t> pixels = Pixels(layout, SomeOpacities);
        QImage picture(layout.width, layout.height, QImage::Format_ARGB32);
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y * layout.width + x)];
                picture.setPixel(x, y, qRgba(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24));
            }
        }
        const QString png = dir->filePath(QStringLiteral("picture.png"));
        QVERIFY(picture.save(png, "PNG"));
        const QString bmp = Write(QStringLiteral("picture.bmp"), BitmapFile(layout, pixels));

        Load(png);
        const QImage pngPreview = Preview();
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        const QImage pngResult = form->Image2->Picture();
        Load(bmp);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(Preview(), pngPreview);
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        QCOMPARE(form->Image2->Picture(), pngResult);
    }
};

QTEST_MAIN(BitmapLikeQtTest)
#include "BitmapLikeQtTest.moc"
