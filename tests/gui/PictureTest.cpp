// Pictures in the main window: "Bild laden" with its file dialog and loader errors, the stretched
// preview, the threshold scroll bar and its label, "Bild > S/W" and "Bild >LCD" read back from the
// emulated display.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "BitmapFiles.h"
#include "JpegFiles.h"
#include "PngFiles.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "WireBytes.h"
#include "decoders/DecodeStop.h"
#include "decoders/NearestSampling.h"
#include "display/LcdLink.h"
#include "picture/Monochrome.h"
#include "platform/application/ErrorDisplay.h"
#include "platform/application/HandlerGuard.h"
#include "platform/window/PictureBox.h"
#include "preview/qt/ColourValues.h"
#include "preview/qt/NearestStretch.h"
#include "runtime/ErrorText.h"

using testing_support::Bitmap24;
using testing_support::BitmapFile;
using testing_support::BitmapLayout;
using testing_support::JpegLayout;
using testing_support::WireBytes;

namespace {

// A 3 x 2 picture of six different colours.
std::uint32_t Six(int x, int y) {
    static const std::uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0x808080};
    return colours[y * 3 + x];
}

// Gray values spread over the threshold range, different in every pixel of an 84 x 48 picture.
int PatternGray(int x, int y) { return 60 + (x * 5 + y * 11) % 140; }
std::uint32_t PatternColour(int x, int y) {
    const auto g = static_cast<std::uint32_t>(PatternGray(x, y));
    return (g - 3) | (g + 3) << 8 | g << 16;  // channels differ, their mean is g
}

// A JPEG file's start-of-frame segment set to width x height, its pixel data left as it was.
QByteArray JpegOfSize(int width, int height) {
    JpegLayout layout;
    layout.width = 16;
    layout.height = 16;
    QByteArray jpeg = QByteArray::fromStdString(testing_support::JpegFile(layout, [](int, int) { return 0x808080u; }));
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    const char size[4] = {static_cast<char>(height >> 8), static_cast<char>(height & 0xFF), static_cast<char>(width >> 8),
                          static_cast<char>(width & 0xFF)};
    return jpeg.replace(sof + 5, 4, size, 4);
}

// Whether two colours differ by at most a JPEG's loss of flat colour in each channel.
bool NearColour(ColourValue a, ColourValue b) {
    return std::abs(RedOf(a) - RedOf(b)) <= 8 && std::abs(GreenOf(a) - GreenOf(b)) <= 8 && std::abs(BlueOf(a) - BlueOf(b)) <= 8;
}

// Opens the write end of a FIFO again and again, each open waiting for a reader, until it goes out of
// scope. A load that waits in its open for a writer is thereby let go and reads an empty FIFO, so that a
// loader which waits fails the test with the wrong text instead of hanging it.
class FifoWriters {
public:
    explicit FifoWriters(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}
    ~FifoWriters() {
        done_ = true;
        // While a reader of its own is open, the last open of the writer returns at once.
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_.join();
        if (reader >= 0) ::close(reader);
    }
    FifoWriters(const FifoWriters&) = delete;
    FifoWriters& operator=(const FifoWriters&) = delete;

private:
    void Run() {
        while (!done_) {
            const int writer = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            if (writer >= 0) {
                ::close(writer);
            } else if (errno != EINTR) {
                return;
            }
        }
    }

    std::string path_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

}  // namespace

class PictureTest : public QObject, testing_support::WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString PathOf(const QString& name) const { return dir->filePath(name); }
    QString Write(const QString& name, const std::string& bytes) const {
        testing_support::WriteFile(PathOf(name).toStdString(), bytes);
        return PathOf(name);
    }
    static QString Shown(const QString& message) {
        return Title() + ": " + QString::fromStdString(runtime::ErrorBoxText(message.toStdString()));
    }
    static constexpr uid_t NobodyUid = 65534;

    void Load(const QString& path) {
        platform::RunHandler([&] { form->LoadPreview(path); });
    }
    QColor Background() const { return form->palette().color(form->backgroundRole()); }
    QImage Preview() const { return form->Image1->Rendering(Background()); }

    // Puts `name` into the dialog's file name box and confirms it. (Typing it key by key needs a real
    // window system, where the box has the focus; the end-to-end test does that.)
    static void EnterName(QFileDialog* dialog, const QString& name) {
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        edit->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");  // what "Open" does
    }

    // Shows the dialog with "Bild laden"; `user` acts in it while it is open.
    void ChooseInDialog(const std::function<void(QFileDialog*)>& user) {
        bool acted = false;
        QTimer::singleShot(0, form.get(), [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            acted = true;
            user(dialog);
            if (dialog->isVisible()) dialog->reject();  // a failed check must not leave the test waiting
        });
        QTest::mouseClick(form->ButtonBild, Qt::LeftButton);
        QVERIFY(acted);
    }

private slots:
    void init() {
        SetUp();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        ShowForm();
    }
    void cleanup() {
        TearDown();
        dir.reset();
    }

    void loaderErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");  // "<folder>": a folder; "<none>": no such file
        QTest::addColumn<QString>("message");     // FILE stands for the full file name
        const QByteArray good = QByteArray::fromStdString(Bitmap24(3, 2, Six));
        // A run-length bitmap of one pixel and an early end, claiming 40000 x 40000 pixels: nothing in it
        // is damaged, but it has more pixels than the decoders take.
        BitmapLayout rle;
        rle.bitsPerPixel = 8, rle.compression = 1;
        rle.palette = {0};
        QByteArray huge = QByteArray::fromStdString(BitmapFile(rle, {0}));
        const char side[4] = {0x40, static_cast<char>(0x9C), 0, 0};  // 40000
        huge.replace(18, 4, side, 4).replace(22, 4, side, 4);
        auto row = [](const char* tag, const char* name, const QByteArray& content, const char* message) {
            QTest::newRow(tag) << QString::fromUtf8(name) << content << QString::fromUtf8(message);
        };
        row("unknown extension", "notes.txt", "hello", "Unbekannte Bilddateierweiterung (.txt)");
        row("extension as typed", "Bild.TxT", "hello", "Unbekannte Bilddateierweiterung (.TxT)");
        row("no extension", "bild", "hello", "Unbekannte Bilddateierweiterung (.)");
        row("extension judged before opening", "missing.xyz", "<none>", "Unbekannte Bilddateierweiterung (.xyz)");
        row("missing bitmap", "missing.bmp", "<none>", "Datei FILE kann nicht geöffnet werden");
        row("missing png", "missing.png", "<none>", "Datei FILE kann nicht geöffnet werden");
        row("not beginning with BM", "text.bmp", "hello, world, this is no bitmap", "Bitmap ist ungültig");
        row("one byte", "b.bmp", "B", "Bitmap ist ungültig");
        row("truncated", "cut.bmp", good.left(good.size() - 5), "Bitmap ist ungültig");
        row("impossible header", "zero.bmp", good.left(18) + QByteArray(4, '\0') + good.mid(22), "Bitmap ist ungültig");
        row("more pixels than the decoders take", "huge.bmp", huge, "Bild ist zu groß (40.000 × 40.000 Pixel)");
        // Qt decodes such a format whole, within its limit on one image: its header's size is beyond it.
        row("more pixels than Qt takes", "huge.gif",
            QByteArray("GIF89a\x60\xEA\x50\xC3\0\0\0,\0\0\0\0\x60\xEA\x50\xC3\0\x02\x02\x4C\x01\0;", 29),
            "Bild ist zu groß (60.000 × 50.000 Pixel)");
        row("png named bmp", "png.bmp", "\x89PNG\r\n\x1a\n", "Bitmap ist ungültig");
        // The PNG decoder judges the size by IHDR alone, before any other chunk: here there is none.
        const std::string wide = testing_support::PngOfChunks({{"IHDR", testing_support::PngHeaderData(300000, 10, 8, 2, false)}});
        row("png more pixels than a row may have", "wide.png", QByteArray::fromStdString(wide),
            "Bild ist zu groß (300.000 × 10 Pixel)");
        row("damaged png", "bad.png", "\x89PNG\r\n\x1a\nnot really", "PNG-Bild ist ungültig");
        row("damaged jpeg, upper case", "BAD.JPG", "\xff\xd8\xff garbage", "JPG-Bild ist ungültig");
        row("damaged jpeg named .jpeg", "bad.jpeg", "\xff\xd8\xff garbage", "JPEG-Bild ist ungültig");
        row("damaged jpeg named .Jpe", "bad.Jpe", "\xff\xd8\xff garbage", "JPE-Bild ist ungültig");
        row("damaged jpeg named .jfif", "bad.jfif", "\xff\xd8\xff garbage", "JFIF-Bild ist ungültig");
        row("bitmap named jpg", "bmp.jpg", good, "JPG-Bild ist ungültig");
        // JPEG allows 65535 pixels a side; libjpeg takes 65500.
        row("jpeg wider than libjpeg takes", "wide.jpg", JpegOfSize(65535, 2), "Bild ist zu groß (65.535 × 2 Pixel)");
        row("jpeg with more pixels than the decoders take", "huge.jpg", JpegOfSize(40000, 40000),
            "Bild ist zu groß (40.000 × 40.000 Pixel)");
        row("bitmap named png", "bmp.png", good, "PNG-Bild ist ungültig");
        // Valid files of variants that the decoders do not read say which.
        const char jpegInside[4] = {4, 0, 0, 0};
        row("bitmap with a jpeg inside", "inside.bmp", QByteArray(good).replace(30, 4, jpegInside, 4),
            "Bitmap wird nicht unterstützt (eingebettetes JPEG)");
        QByteArray twelveBits = JpegOfSize(16, 16);
        twelveBits[twelveBits.indexOf("\xFF\xC0") + 4] = 12;
        row("jpeg of 12 bits", "deep.jpg", twelveBits, "JPG-Bild wird nicht unterstützt (12 Bit je Farbwert)");
        row("tiff of 12 bits", "deep.tiff", QByteArray("\x49\x49\x2a\x00\x0a\x00\x00\x00\x00\x00\x09\x00\x00\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x02\x01\x03\x00\x01\x00\x00\x00\x0c\x00\x00\x00\x03\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x06\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x11\x01\x04\x00\x01\x00\x00\x00\x08\x00\x00\x00\x15\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x16\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x17\x01\x04\x00\x01\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00", 124),
            "TIFF-Bild wird nicht unterstützt (12 Bit je Farbwert)");
        row("damaged tiff", "bad.tif", "II*\0 garbage", "TIF-Bild ist ungültig");
    }
    void loaderErrors() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Load(Write("before.bmp", Bitmap24(3, 2, Six)));
        QVERIFY(errors.isEmpty());
        const QImage before = form->Image1->Picture();
        QVERIFY(!before.isNull());

        const QString path = PathOf(name);
        if (content == "<folder>") {
            QVERIFY(QDir(dir->path()).mkdir(name));
        } else if (content != "<none>") {
            Write(name, content.toStdString());
        }
        Load(path);
        QCOMPARE(errors, QStringList{Shown(QString(message).replace("FILE", path))});
        QCOMPARE(form->Image1->Picture(), before);
    }

    // Guards against a load that waits for ever for a FIFO's writer, or reads a device such as /dev/zero
    // as an empty picture or without end: whatever is not a regular file, once symbolic links are
    // followed, cannot be opened, in every format, and the window goes on working.
    void notRegularFileCannotBeOpened_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");  // "<fifo>", "<folder>", or the target of a symbolic link
        QTest::newRow("FIFO named bmp") << "x.bmp" << "<fifo>";
        QTest::newRow("FIFO named png") << "x.png" << "<fifo>";
        QTest::newRow("bmp linked to /dev/zero") << "x.bmp" << "/dev/zero";
        QTest::newRow("bmp linked to /dev/urandom") << "x.bmp" << "/dev/urandom";
        QTest::newRow("png linked to /dev/zero") << "x.png" << "/dev/zero";
        QTest::newRow("folder named bmp") << "x.bmp" << "<folder>";
        QTest::newRow("folder named png") << "x.png" << "<folder>";
    }
    void notRegularFileCannotBeOpened() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        Load(Write("before.bmp", Bitmap24(3, 2, Six)));
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        const QImage preview = form->Image1->Picture();
        const QImage result = form->Image2->Picture();
        port->ClearBytes();

        const QString path = PathOf(name);
        const QByteArray encoded = QFile::encodeName(path);
        std::unique_ptr<FifoWriters> writers;
        if (kind == "<fifo>") {
            QVERIFY(::mkfifo(encoded.constData(), 0600) == 0);
            writers = std::make_unique<FifoWriters>(encoded.toStdString());
        } else if (kind == "<folder>") {
            QVERIFY(QDir(dir->path()).mkdir(name));
        } else {
            QVERIFY(::symlink(QFile::encodeName(kind).constData(), encoded.constData()) == 0);
        }
        Load(path);
        writers.reset();
        QCOMPARE(errors, QStringList{Shown(QString("Datei %1 kann nicht geöffnet werden").arg(path))});
        QCOMPARE(form->Image1->Picture(), preview);
        QCOMPARE(form->Image2->Picture(), result);
        QVERIFY(port->Bytes().empty());

        ForgetErrors();
        Load(Write("after.bmp", Bitmap24(1, 1, [](int, int) { return std::uint32_t{0x00FF00}; })));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(preview::ColourValueOf(Preview().pixel(100, 50)), std::uint32_t{0x00FF00});
    }

    void unreadableFileCannotBeOpened() {
        const QString path = Write("locked.bmp", Bitmap24(3, 2, Six));
        // Root reads every file, so as root the load runs with the rights of the user nobody, who then
        // owns the file. Only the file is closed; its folder may be searched by anyone.
        const bool root = geteuid() == 0;
        if (root) QVERIFY(chown(QFile::encodeName(path).constData(), NobodyUid, NobodyUid) == 0);
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                       QFileDevice::ExeOther));
        if (root && seteuid(NobodyUid) != 0) QSKIP("running as root, and cannot take the rights of nobody");
        Load(path);
        if (root) QVERIFY(seteuid(0) == 0);
        QCOMPARE(errors, QStringList{Shown(QString("Datei %1 kann nicht geöffnet werden").arg(path))});
    }

    void emptyBitmapEmptiesThePreview() {
        Load(Write("before.bmp", Bitmap24(3, 2, Six)));
        Load(Write("empty.bmp", ""));
        QVERIFY(errors.isEmpty());
        QVERIFY(form->Image1->Picture().isNull());
        QImage background(168, 96, QImage::Format_RGB32);
        background.fill(Background());
        QCOMPARE(Preview(), background);
    }

    void formatsLoadStretched_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");  // empty: a bitmap written by the test
        QTest::addColumn<QString>("link");       // if given, loaded: a symbolic link to the file
        QTest::newRow("bitmap, upper case") << "SIX.BMP" << QByteArray() << "";
        QTest::newRow("png") << "six.png" << QByteArray("PNG") << "";
        QTest::newRow("ppm, mixed case") << "six.PpM" << QByteArray("PPM") << "";
        // Formats of Qt's image-format plugins, which come with the program.
        QTest::newRow("webp") << "six.webp" << QByteArray("WEBP") << "";
        QTest::newRow("tiff") << "six.tif" << QByteArray("TIFF") << "";
        QTest::newRow("bitmap through a symbolic link") << "six.bmp" << QByteArray() << "link.bmp";
        QTest::newRow("png through a symbolic link") << "six.png" << QByteArray("PNG") << "link.png";
    }
    void formatsLoadStretched() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(QString, link);
        if (format.isEmpty()) {
            Write(name, Bitmap24(3, 2, Six));
        } else {
            QImage six(3, 2, QImage::Format_RGB32);
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) six.setPixel(x, y, preview::OpaquePixelOf(Six(x, y)));
            }
            QImageWriter writer(PathOf(name), format);
            writer.setQuality(100);  // lossless where the format knows both (WebP)
            QVERIFY2(writer.write(six), qPrintable(writer.errorString()));
        }
        if (!link.isEmpty()) QVERIFY(QFile::link(name, PathOf(link)));  // relative, as links often are
        Load(PathOf(link.isEmpty() ? name : link));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        const QImage preview = Preview();
        // Each picture pixel fills a 56 x 48 rectangle, every pixel of it the same colour.
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 168; ++x) {
                QCOMPARE(preview::ColourValueOf(preview.pixel(x, y)), Six(x / 56, y / 48));
            }
        }
    }

    void transparentPartsShowTheBackground() {
        QImage picture(2, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
        picture.setPixel(1, 0, qRgb(0, 0, 0));
        QVERIFY(picture.save(PathOf("half.png"), "PNG"));
        Load(PathOf("half.png"));
        QCOMPARE(Preview().pixel(10, 50), Background().rgb());
        QCOMPARE(Preview().pixel(100, 50), qRgb(0, 0, 0));
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        QCOMPARE(form->Image2->Picture().pixel(0, 0), qRgb(255, 255, 255));  // the light background
        QCOMPARE(form->Image2->Picture().pixel(83, 0), qRgb(0, 0, 0));
    }

    // Qt refuses a PNG whose 32-bit decode needs more than its limit of 128 MB, saying it is too large;
    // the system's own decoder reads it row by row, up to a hundred megapixels and beyond, and the
    // picture reaches the display. Twelve blocks of flat colour, so that the file stays small.
    void pngBeyondQtsLimitLoads_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("8000 x 6000") << 8000 << 6000;
        QTest::newRow("100 megapixels") << 10000 << 10000;
    }
    void pngBeyondQtsLimitLoads() {
        QFETCH(int, width);
        QFETCH(int, height);
        static const std::uint32_t blocks[3][4] = {{0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF},
                                                   {0x000000, 0x808080, 0x00FFFF, 0xFF00FF},
                                                   {0x102030, 0x405060, 0x708090, 0xA0B0C0}};
        const auto block = [&](std::uint64_t x, std::uint64_t y) { return blocks[y * 3 / height][x * 4 / width]; };
        testing_support::PngLayout layout;
        layout.width = width;
        layout.height = height;
        QVERIFY(std::uint64_t(width) * height * 4 > std::uint64_t(QImageReader::allocationLimit()) << 20);
        const QString path = PathOf("large.png");
        testing_support::WritePng(path.toStdString(), layout, [&](int y, testing_support::PngSamples& samples) {
            if (y > 0 && y * 3 / height == (y - 1) * 3 / height) return;  // the row before
            samples.clear();
            for (int x = 0; x < width; ++x) {
                const std::uint32_t colour = block(x, y);
                samples.insert(samples.end(), {static_cast<std::uint16_t>(colour & 0xFF),
                                               static_cast<std::uint16_t>((colour >> 8) & 0xFF),
                                               static_cast<std::uint16_t>(colour >> 16)});
            }
        });
        Load(path);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        const QImage preview = Preview();
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 168; ++x) {
                const auto column = decoders::NearestSource(x, 168, width), row = decoders::NearestSource(y, 96, height);
                QCOMPARE(preview::ColourValueOf(preview.pixel(x, y)), block(column, row));
            }
        }
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        QTest::mouseClick(form->ButtonToLcd, Qt::LeftButton);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        const QImage result = form->Image2->Picture();
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 84; ++x) QCOMPARE(port->Display().PixelDark(x, y), result.pixel(x, y) == qRgb(0, 0, 0));
        }
    }

    // The preview of a PNG with transparency is drawn, and converted, exactly as when Qt decoded PNG
    // files: Qt's decode of the same file, stretched and drawn over the window's background the same way.
    void transparentPngShowsAsQtsDecodeDid_data() {
        QTest::addColumn<int>("colourType");
        QTest::addColumn<int>("bitDepth");
        QTest::addColumn<bool>("interlaced");
        QTest::addColumn<QByteArray>("transparent");  // the tRNS samples, one byte each; empty: none
        QTest::newRow("rgba, alpha ramps") << 6 << 8 << false << QByteArray();
        QTest::newRow("rgba 16-bit, interlaced") << 6 << 16 << true << QByteArray();
        QTest::newRow("gray and alpha") << 4 << 8 << false << QByteArray();
        QTest::newRow("gray with tRNS: transparent black") << 0 << 4 << false << QByteArray("\x05");
        QTest::newRow("rgb with tRNS") << 2 << 8 << false << QByteArray("\x40\x80\xC0");
        QTest::newRow("palette with tRNS") << 3 << 4 << true << QByteArray("\x00\x40\x80\xC0\xFF", 5);
    }
    void transparentPngShowsAsQtsDecodeDid() {
        QFETCH(int, colourType);
        QFETCH(int, bitDepth);
        QFETCH(bool, interlaced);
        QFETCH(QByteArray, transparent);
        testing_support::PngLayout layout;
        layout.colourType = colourType;
        layout.bitDepth = bitDepth;
        layout.interlaced = interlaced;
        layout.width = 61;
        layout.height = 37;
        const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
        const std::uint32_t top = (1u << bitDepth) - 1;
        if (colourType == 3) {
            for (std::uint32_t i = 0; i <= top; ++i) layout.palette.push_back(i * 0x0F1E2D);
            for (const char opacity : transparent) layout.paletteOpacity.push_back(static_cast<std::uint8_t>(opacity));
        } else {
            for (const char sample : transparent) layout.transparent.push_back(static_cast<std::uint8_t>(sample));
        }
        testing_support::PngSamples samples;
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                for (int c = 0; c < channels; ++c) {
                    const bool alpha = c == channels - 1 && (colourType & 4);
                    const std::uint32_t v = alpha ? x * top / 60 : static_cast<std::uint32_t>(x * 7 + y * 13 + c * 50) % (top + 1);
                    const bool clear = (x + y) % 3 == 0 && c < transparent.size() && colourType != 3;
                    samples.push_back(static_cast<std::uint16_t>(clear ? static_cast<std::uint8_t>(transparent[c]) : v));
                }
            }
        }
        const QString path = Write("clear.png", testing_support::PngFile(layout, samples));
        QImageReader reader(path, "png");
        const QImage qt = reader.read();
        QVERIFY(!qt.isNull());
        platform::PictureBox before;
        before.resize(form->Image1->size());
        before.SetStretch(form->Image1->Stretch());
        before.SetPicture(preview::StretchedNearest(qt, 168, 96));

        Load(path);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(form->Image1->Picture(), before.Picture());
        const QImage preview = Preview();
        QCOMPARE(preview, before.Rendering(Background()));
        QVERIFY(before.Rendering(Qt::black) != before.Rendering(Qt::white));  // the background shows through
        PreviewPixels shown;
        preview::ColourValuesInto(before.Rendering(Background()), shown);
        ResultPixels result;
        ConvertToMonochrome(shown, Threshold(form->ScrollBar1->value()), result);
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        QCOMPARE(form->Image2->Picture(), preview::ImageOf(result, ResultWidth, ResultHeight));
    }

    // 300 MB of pixels in a sparse file. Result pixel (0, 0) is the block of preview pixels (0..1, 0..1),
    // which show source columns 29 and 89 of rows 52 and 156; they alone are white.
    void tenThousandSquareBitmapLoadsAndConverts() {
        QCOMPARE(decoders::NearestSource(1, 168, 10000), std::uint64_t{89});
        QCOMPARE(decoders::NearestSource(1, 96, 10000), std::uint64_t{156});
        const QString path = PathOf("huge.bmp");
        testing_support::WriteSparseBitmap(path.toStdString(), 10000, 10000,
                                           {{29, 52, 0xFFFFFF}, {89, 52, 0xFFFFFF}, {29, 156, 0xFFFFFF},
                                            {89, 156, 0xFFFFFF}, {90, 52, 0xFFFFFF}});
        Load(path);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        const QImage result = form->Image2->Picture();
        QCOMPARE(result.pixel(0, 0), qRgb(255, 255, 255));
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 84; ++x) {
                if (x || y) QCOMPARE(result.pixel(x, y), qRgb(0, 0, 0));
            }
        }
    }

    // A portrait photo as a camera held upright stores it: coded 7200 x 4800 (more than Qt takes in
    // one image), turned a quarter clockwise by EXIF orientation 6. Chosen in the dialog, it shows
    // 4800 wide and 7200 high, its quadrants red, green / blue, white from the top-left.
    void uprightPhotoBeyondQtLimitLoadsUprightFromTheDialog() {
        const ColourValue quadrants[2][2] = {{0x0000FF, 0x00FF00}, {0xFF0000, 0xFFFFFF}};  // [row][column]
        JpegLayout layout;
        layout.width = 7200;
        layout.height = 4800;
        layout.quality = 95;
        const QString coded = PathOf("coded.jpg");
        testing_support::WriteJpeg(coded.toStdString(), layout, [&](int x, int y) {
            const int shownX = 4799 - y;  // orientation 6: the coded row y is shown column 4799 - y
            const int shownY = x;
            return quadrants[shownY / 3600][shownX / 2400];
        });
        QFile in(coded);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString path = Write("portrait.jpg",
                                   testing_support::WithApp1(in.readAll().toStdString(), testing_support::ExifOrientationBlock(6, false)));
        ChooseInDialog([&](QFileDialog* dialog) { EnterName(dialog, path); });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        const QImage preview = Preview();
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 168; ++x) {
                const ColourValue expected = quadrants[y / 48][x / 84];
                const ColourValue shown = preview::ColourValueOf(preview.pixel(x, y));
                if (!NearColour(shown, expected)) QFAIL(qPrintable(QString("preview pixel (%1, %2) is %3").arg(x).arg(y).arg(shown, 6, 16)));
            }
        }
    }

    // 8000 x 6000, four times Qt's limit on one image, black but for white at the pixels that result
    // pixel (0, 0) shows: preview columns 0 and 1 show source columns 23 and 71, preview rows 0 and 1
    // source rows 31 and 93. The white is 16 pixels about each, so that compression keeps it white.
    void jpegBeyondQtLimitLoadsAndConverts() {
        QCOMPARE(decoders::NearestSource(1, 168, 8000), std::uint64_t{71});
        QCOMPARE(decoders::NearestSource(2, 168, 8000), std::uint64_t{119});
        QCOMPARE(decoders::NearestSource(1, 96, 6000), std::uint64_t{93});
        QCOMPARE(decoders::NearestSource(2, 96, 6000), std::uint64_t{156});
        JpegLayout layout;
        layout.width = 8000;
        layout.height = 6000;
        const QString path = PathOf("large.jpg");
        testing_support::WriteJpeg(path.toStdString(), layout, [](int x, int y) {
            return x >= 16 && x < 80 && y >= 16 && y < 112 ? 0xFFFFFFu : 0x000000u;
        });
        Load(path);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        const QImage result = form->Image2->Picture();
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 84; ++x) QCOMPARE(result.pixel(x, y), x || y ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }

    void scrollBarTakesTheFocusAndKeysMoveIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        QTest::newRow("down: line step") << int(Qt::Key_Down) << 51;
        QTest::newRow("up: line step") << int(Qt::Key_Up) << 49;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 55;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 45;
        QTest::newRow("end: bottom") << int(Qt::Key_End) << 100;
        QTest::newRow("home: top") << int(Qt::Key_Home) << 0;
    }
    void scrollBarTakesTheFocusAndKeysMoveIt() {
        QFETCH(int, key);
        QFETCH(int, position);
        form->ButtonBW->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->ScrollBar1));
        QTest::keyClick(form->ScrollBar1, Qt::Key(key));
        QCOMPARE(form->ScrollBar1->value(), position);
        QCOMPARE(form->Label1->text(), QString::number(100 - position));
        QVERIFY(form->Image2->Picture().isNull());  // only the label follows the bar
        QVERIFY(errors.isEmpty());
    }

    void convertBeforeAnyPictureIsAllWhite_data() {
        QTest::addColumn<int>("position");
        QTest::newRow("middle") << 50;
        QTest::newRow("highest threshold") << 100;
    }
    void convertBeforeAnyPictureIsAllWhite() {
        QFETCH(int, position);
        QVERIFY(GrayValue(preview::ColourValueOf(Background().rgb())) > Threshold(100));
        form->ScrollBar1->setValue(position);
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        const QImage result = form->Image2->Picture();
        QCOMPARE(result.size(), QSize(84, 48));
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 84; ++x) QCOMPARE(preview::ColourValueOf(result.pixel(x, y)), ColourWhite);
        }
    }

    // An 84 x 48 picture doubled in the preview: each of its pixels is one block, so the result is the
    // picture thresholded pixel by pixel. Loading another picture afterwards leaves the result alone.
    void convertThresholdsThePreviewAndShowsTheResultAtOneToOne() {
        Load(Write("pattern.bmp", Bitmap24(84, 48, PatternColour)));
        form->ScrollBar1->setValue(30);  // threshold 107
        QCOMPARE(form->Label1->text(), QString("70"));
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        const QImage result = form->Image2->Picture();
        QCOMPARE(result.size(), QSize(84, 48));
        int white = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 84; ++x) {
                const bool expectWhite = PatternGray(x, y) > 107;
                white += expectWhite;
                QCOMPARE(preview::ColourValueOf(result.pixel(x, y)), expectWhite ? ColourWhite : ColourBlack);
            }
        }
        QVERIFY(white > 500 && white < 84 * 48 - 500);
        QCOMPARE(form->Image2->Rendering(Qt::red), result.convertToFormat(QImage::Format_RGB32));

        Load(Write("other.bmp", Bitmap24(3, 2, Six)));
        QCOMPARE(form->Image2->Picture(), result);
    }

    void sendingBeforeAnyConversionSendsAnAllLightFrame() {
        WireBytes expected;
        expected.StartUp();
        for (int i = 0; i < 10; ++i) {  // something on the display before
            LcdData(0xFF);
            expected.Data(0xFF);
        }
        port->ClearBytes();
        QTest::mouseClick(form->ButtonToLcd, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        const QString allLight = QString(QString(84, '.') + '\n').repeated(48);
        QCOMPARE(port->Bytes(), expected.ClearBytes().Frame(allLight.toStdString()).Bytes());
        QCOMPARE(QString::fromStdString(testing_support::Screen(port->Display())), allLight);
        QCOMPARE(form->Image2->Picture().size(), QSize(84, 48));  // created, all white, on first use
        QCOMPARE(form->Image2->Picture().pixel(41, 23), qRgb(255, 255, 255));
    }

    void sendingShowsTheResultOnTheDisplayPixelForPixel() {
        Load(Write("pattern.bmp", Bitmap24(84, 48, PatternColour)));
        form->ScrollBar1->setValue(60);
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        const QImage result = form->Image2->Picture();
        QTest::mouseClick(form->ButtonToLcd, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QString expected;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 84; ++x) expected += result.pixel(x, y) == qRgb(0, 0, 0) ? '#' : '.';
            expected += '\n';
        }
        QVERIFY(expected.contains('#') && expected.contains('.'));
        QCOMPARE(QString::fromStdString(testing_support::Screen(port->Display())), expected);
        QCOMPARE(port->Display().X(), 0);
        QCOMPARE(port->Display().Y(), 0);
        QCOMPARE(form->Image2->Picture(), result);
    }

    // "Bild > S/W" and "Bild >LCD" clicked while a large picture is still being decoded act once it is
    // there, on it, in their order, as in a window busy with the load; were they let through at once,
    // they would convert and send the empty preview, all white.
    void clicksDuringALongLoadActOnTheNewPicture() {
        const QString black = Write("black.png", testing_support::BlackPng(8192, 8192));  // 64 megapixels
        WireBytes expected;
        expected.StartUp();
        port->ClearBytes();
        QTimer::singleShot(0, form.get(), [this] {
            QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
            QTest::mouseClick(form->ButtonToLcd, Qt::LeftButton);
        });
        Load(black);
        QCoreApplication::processEvents();
        QVERIFY(errors.isEmpty());
        const QString allDark = QString(QString(84, '#') + '\n').repeated(48);
        QCOMPARE(QString::fromStdString(testing_support::Screen(port->Display())), allDark);
        QCOMPARE(port->Bytes(), expected.ClearBytes().Frame(allDark.toStdString()).Bytes());
        // Guards against taking the decode's own quit of the wait, when the loop got it before the
        // decode thread had marked its job done, for the program's end: that stopped every later load.
        QVERIFY(!decoders::DecodeStopRequested());
    }

    void dialogOffersOnlyBitmapsAndTakesAName() {
        const QString good = Write("typed.bmp", Bitmap24(3, 2, Six));
        ChooseInDialog([&](QFileDialog* dialog) {
            QCOMPARE(dialog->nameFilters(), QStringList{"nur bitmaps (*.bmp)"});
            auto* filter = dialog->findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(filter);
            QCOMPARE(filter->count(), 1);
            QCOMPARE(filter->currentText(), QString("nur bitmaps"));
            EnterName(dialog, good);
        });
        QVERIFY(errors.isEmpty());
        QCOMPARE(preview::ColourValueOf(Preview().pixel(0, 0)), Six(0, 0));
    }

    // Guards against the dialog being built with the window: it costs a fifth of the window's start and
    // lists its folder at once, for a user who may never load a picture. Built on the first "Bild
    // laden", it is the dialog the window always had, and the second click shows it again.
    void dialogIsBuiltByTheFirstBildLadenOnly() {
        QVERIFY(form->findChildren<QFileDialog*>().isEmpty());
        QFileDialog* shown = nullptr;
        ChooseInDialog([&](QFileDialog* dialog) {
            shown = dialog;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QCOMPARE(form->findChildren<QFileDialog*>(), QList<QFileDialog*>{shown});
        QCOMPARE(shown->objectName(), QString("OpenDialog1"));
        QCOMPARE(shown->windowTitle(), QString("Öffnen"));
        QCOMPARE(shown->options(), QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
        QCOMPARE(shown->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(shown->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(shown->nameFilters(), QStringList{"nur bitmaps (*.bmp)"});
        QCOMPARE(shown->directory().absolutePath(), QDir::current().absolutePath());

        ChooseInDialog([&](QFileDialog* dialog) {
            QCOMPARE(dialog, shown);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QCOMPARE(form->findChildren<QFileDialog*>().size(), 1);
        QVERIFY(errors.isEmpty());
    }

    void dialogAcceptsTheNameOfAMissingFileForTheLoaderToReport() {
        const QString missing = PathOf("nowhere.bmp");
        ChooseInDialog([&](QFileDialog* dialog) {
            EnterName(dialog, missing);
        });
        QCOMPARE(errors, QStringList{Shown(QString("Datei %1 kann nicht geöffnet werden").arg(missing))});
    }

    void cancellingTheDialogChangesNothing() {
        Load(Write("before.bmp", Bitmap24(3, 2, Six)));
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        const QImage preview = form->Image1->Picture();
        const QImage result = form->Image2->Picture();
        port->ClearBytes();
        ChooseInDialog([](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QVERIFY(errors.isEmpty());
        QCOMPARE(form->Image1->Picture(), preview);
        QCOMPARE(form->Image2->Picture(), result);
        QVERIFY(port->Bytes().empty());
    }
};

QTEST_MAIN(PictureTest)
#include "PictureTest.moc"
