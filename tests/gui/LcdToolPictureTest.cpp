// lcdtool picture, the real executable without a window system, against the window: for the same file
// and scroll bar position it sends exactly the frame of "Bild > S/W" and "Bild >LCD"; dithered, the
// frame of the window's own preview dithered; its PNG shows that result; a file the window cannot load
// gives the window's text and leaves the trace as it was.

#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

#include "BitmapFiles.h"
#include "JpegFiles.h"
#include "PngFiles.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "picture/Dithering.h"
#include "picture/Monochrome.h"
#include "platform/application/HandlerGuard.h"
#include "platform/window/PictureBox.h"
#include "preview/qt/ColourValues.h"

using testing_support::Bitmap24;
using testing_support::BitmapFile;
using testing_support::BitmapLayout;

namespace {

// The background that lcdtool puts behind a transparent picture; the window here gets it too, as its
// own depends on the desktop's colours.
constexpr QRgb ToolBackground = 0xFFEFEFEF;

// Gray values all over the threshold range, channels apart, different from pixel to pixel.
std::uint32_t Pattern(int x, int y) {
    const auto g = static_cast<std::uint32_t>(60 + (x * 5 + y * 11) % 140);
    return (g - 3) | (g + 3) << 8 | g << 16;
}

// A photo-like field: a smooth ramp over both axes with a little texture.
std::uint32_t Photo(int x, int y) {
    const auto g = static_cast<std::uint32_t>((x * 255 / 199 + y * 255 / 149) / 2 + (x * y) % 7);
    const std::uint32_t v = g > 255 ? 255 : g;
    return v | v << 8 | v << 16;
}

}  // namespace

class LcdToolPictureTest : public QObject, testing_support::WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString PathOf(const QString& name) const { return dir->filePath(name); }
    QString Trace() const { return PathOf("trace.bin"); }

    // The files of every kind the rows use, written once per test.
    void WriteFiles() {
        auto write = [&](const char* name, const std::string& bytes) {
            testing_support::WriteFile(PathOf(QString::fromLatin1(name)).toStdString(), bytes);
        };
        write("pattern.bmp", Bitmap24(84 * 2, 48 * 2, Pattern));
        write("six.BMP", Bitmap24(3, 2, [](int x, int y) {
                  static const std::uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0x808080};
                  return colours[y * 3 + x];
              }));
        testing_support::JpegLayout jpeg;
        jpeg.width = 200;
        jpeg.height = 150;
        write("photo.jpg", testing_support::JpegFile(jpeg, Photo));
        testing_support::PngLayout png;
        png.width = 50;
        png.height = 40;
        png.colourType = 6;  // with opacity: the background shows through
        testing_support::PngSamples samples;
        for (int y = 0; y < png.height; ++y) {
            for (int x = 0; x < png.width; ++x) {
                for (const int s : {x * 5, y * 6, (x + y) * 3, (x * 13 + y * 7) % 256}) {
                    samples.push_back(static_cast<std::uint16_t>(s));
                }
            }
        }
        write("clear.png", testing_support::PngFile(png, samples));
        // Read by Qt's own reader, not the system's decoders.
        QImage ppm(70, 30, QImage::Format_RGB32);
        for (int y = 0; y < ppm.height(); ++y) {
            for (int x = 0; x < ppm.width(); ++x) ppm.setPixel(x, y, qRgb(x * 3, 255 - y * 8, (x * y) % 256));
        }
        QVERIFY(ppm.save(PathOf("qt.ppm"), "PPM"));
    }

    struct ToolRun {
        int status = -1;
        QByteArray err;
        QByteArray trace;
    };

    // lcdtool with `args`, without DISPLAY or a Qt platform, LCD_PORT=trace:TRACE unless `port` says
    // otherwise ("unset": none).
    ToolRun Tool(const QStringList& args, const QString& port = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LCD_PORT"}) env.remove(name);
        if (port.isEmpty()) env.insert("LCD_PORT", "trace:" + Trace());
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(LCDTOOL), args);
        ToolRun run;
        if (!tool.waitForFinished(-1)) return run;
        run.status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
        run.err = tool.readAllStandardError();
        QFile trace(Trace());
        if (trace.open(QIODevice::ReadOnly)) run.trace = trace.readAll();
        return run;
    }

    // What the window sends for "Bild >LCD" after the result image `result`.
    QByteArray WindowSends(const ResultPixels& result) {
        form->Image2->SetPicture(preview::ImageOf(result, ResultWidth, ResultHeight));
        port->ClearBytes();
        form->ButtonToLcdClick();
        const auto& bytes = port->Bytes();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    PreviewPixels WindowPreview() const {
        PreviewPixels preview;
        preview::ColourValuesInto(form->Image1->Rendering(form->palette().color(form->backgroundRole())), preview);
        return preview;
    }

private slots:
    void init() {
        SetUp();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        BuildForm();
        QPalette palette = form->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(ToolBackground));
        form->setPalette(palette);
        WriteFiles();
    }
    void cleanup() {
        TearDown();
        dir.reset();
    }

    void sameFrameAsTheWindow_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("position");
        QTest::newRow("bitmap, middle") << "pattern.bmp" << 50;
        QTest::newRow("bitmap, top") << "pattern.bmp" << 0;
        QTest::newRow("bitmap, bottom") << "pattern.bmp" << 100;
        QTest::newRow("small bitmap stretched") << "six.BMP" << 23;
        QTest::newRow("jpeg") << "photo.jpg" << 63;
        QTest::newRow("png with opacity") << "clear.png" << 37;
        QTest::newRow("format that Qt reads") << "qt.ppm" << 58;
    }
    // The default, --dither none, is the window's conversion: the same bytes from the same lines (both
    // go on from the lines after a command byte).
    void sameFrameAsTheWindow() {
        QFETCH(QString, file);
        QFETCH(int, position);
        form->LoadPreview(PathOf(file));
        form->ScrollBar1->setValue(position);
        form->ButtonBWClick();
        port->ClearBytes();
        form->ButtonToLcdClick();
        const auto& bytes = port->Bytes();
        const QByteArray window(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));

        QStringList args{"picture", PathOf(file), "--threshold", QString::number(position)};
        if (position % 2 == 1) args << "--dither" << "none";
        const ToolRun run = Tool(args);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.trace.size(), window.size());
        QVERIFY(run.trace == window);
    }

    void ditheredPreview_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("dithering");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("invert");
        QTest::newRow("floyd-steinberg") << "floyd-steinberg" << int(Dithering::FloydSteinberg) << 50 << false;
        QTest::newRow("atkinson, lighter") << "atkinson" << int(Dithering::Atkinson) << 30 << false;
        QTest::newRow("bayer4, inverted") << "bayer4" << int(Dithering::Bayer4) << 50 << true;
        QTest::newRow("threshold alone, inverted") << "none" << -1 << 44 << true;
    }
    // Dithered or inverted: the window's preview of the file, dithered, sent as the window sends it.
    void ditheredPreview() {
        QFETCH(QString, mode);
        QFETCH(int, dithering);
        QFETCH(int, position);
        QFETCH(bool, invert);
        form->LoadPreview(PathOf("photo.jpg"));
        const PreviewPixels preview = WindowPreview();
        ResultPixels result;
        if (dithering < 0) {
            ConvertToMonochrome(preview, Threshold(position), result);
        } else {
            BlockMeans means;
            BlockMeansOf(preview, means);
            DitherToMonochrome(means, static_cast<Dithering>(dithering), Threshold(position), result);
        }
        if (invert) InvertMonochrome(result);
        const QByteArray window = WindowSends(result);

        QStringList args{"picture", "--dither", mode, "--threshold", QString::number(position), PathOf("photo.jpg")};
        if (invert) args << "--invert";
        const ToolRun run = Tool(args);
        QCOMPARE(run.status, 0);
        QVERIFY(run.trace == window);
    }

    // The PNG shows the result as the simulator shows the display; with LCD_PORT set the picture is sent
    // as well, without it only looked at.
    void pngShowsTheResult() {
        form->LoadPreview(PathOf("photo.jpg"));
        BlockMeans means;
        BlockMeansOf(WindowPreview(), means);
        ResultPixels result;
        DitherToMonochrome(means, Dithering::FloydSteinberg, Threshold(50), result);
        const QByteArray window = WindowSends(result);

        const QString png = PathOf("look.png");
        ToolRun run =
            Tool({"picture", PathOf("photo.jpg"), "--dither", "floyd-steinberg", "--png", png, "--scale", "3"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.trace == window);
        const QImage image(png);
        QCOMPARE(image.size(), QSize(3 * ResultWidth, 3 * ResultHeight));
        for (int y = 0; y < ResultHeight; ++y) {
            for (int x = 0; x < ResultWidth; ++x) {
                const bool dark = result[y * ResultWidth + x] == ColourBlack;
                QCOMPARE(image.pixel(3 * x, 3 * y) == qRgb(0x1E, 0x26, 0x22), dark);
                QCOMPARE(image.pixel(3 * x + 2, 3 * y + 2), qRgb(0xB4, 0xC4, 0xA4));  // the gap between cells
            }
        }

        QVERIFY(QFile::remove(Trace()) && QFile::remove(png));
        run = Tool({"picture", PathOf("photo.jpg"), "--png", png}, "unset");
        QCOMPARE(run.status, 0);
        QVERIFY(QFile::exists(png));
        QVERIFY(!QFile::exists(Trace()));
    }

    void loaderErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");  // "<none>": no such file
        QTest::newRow("missing file") << "missing.bmp" << QByteArray("<none>");
        QTest::newRow("unknown extension") << "notes.txt" << QByteArray("hello");
        QTest::newRow("not a bitmap") << "fake.bmp" << QByteArray("PK\x03\x04 not a bitmap");
        QTest::newRow("damaged png") << "damaged.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("damaged format of Qt's") << "damaged.ppm" << QByteArray("P6\n70 30\n255\n\x01\x02");
    }
    // The window's text for the same file, as its error box shows it, one line on stderr; the trace file
    // of the last run stays as it was, as the port is not opened for a picture that cannot be loaded.
    void loaderErrors() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = PathOf(name);
        if (content != "<none>") testing_support::WriteFile(path.toStdString(), content.toStdString());
        platform::RunHandler([&] { form->LoadPreview(path); });
        QCOMPARE(texts.size(), 1);
        testing_support::WriteFile(Trace().toStdString(), "kept");

        const ToolRun run = Tool({"picture", path});
        QCOMPARE(run.status, 1);
        QCOMPARE(QString::fromUtf8(run.err), "lcdtool: " + texts.first() + "\n");
        QCOMPARE(run.trace, QByteArray("kept"));
    }
};

QTEST_MAIN(LcdToolPictureTest)
#include "LcdToolPictureTest.moc"
