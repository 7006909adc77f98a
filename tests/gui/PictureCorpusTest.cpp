// Every bitmap of the picture fuzzer's seed corpus through the real window: "Bild laden" gives the
// expected picture or the expected error, an error leaves the preview and the result image as they
// were and writes nothing to the port, and afterwards the window still converts, sends and loads.

#include <QDir>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "BitmapFiles.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "decoders/NearestSampling.h"
#include "platform/application/ErrorDisplay.h"
#include "platform/application/HandlerGuard.h"
#include "platform/window/PictureBox.h"
#include "preview/qt/ColourValues.h"
#include "runtime/ErrorText.h"

namespace {

const char* const Invalid = "Bitmap ist ungültig";

// What loading each file gives: an error text, or a picture written as rows of colour letters
// (k black, w white, r red, g green, b blue, c green and blue, t transparent: the window's background),
// "/" between rows; "-" for no picture.
struct CorpusCase {
    const char* file;
    const char* message;  // nullptr: it loads
    const char* picture;
};

const CorpusCase Cases[] = {
    {"sound-24bit-2x2.bmp", nullptr, "rg/bw"},
    {"sound-1bit-top-down.bmp", nullptr, "kwk/wkw"},
    {"sound-rle4-4x2.bmp", nullptr, "rrgg/bbww"},
    {"sound-bitfields-565.bmp", nullptr, "rb"},
    {"sound-core-header.bmp", nullptr, "rg/bw"},
    {"sound-os2-header.bmp", nullptr, "rg/bw"},
    {"sound-os2-short-header.bmp", nullptr, "kwrg"},
    {"sound-alpha-v5-header.bmp", nullptr, "rt/bw"},
    {"sound-alpha-bitfields.bmp", nullptr, "tr"},
    {"sound-alpha-16bit.bmp", nullptr, "rt"},
    {"sound-bitfields-10bit.bmp", nullptr, "rw"},
    {"sound-bitfields-32bit-channel.bmp", nullptr, "rr"},
    {"empty.bmp", nullptr, "-"},
    {"cut-after-bm.bmp", Invalid, nullptr},
    {"cut-in-file-header.bmp", Invalid, nullptr},
    {"cut-after-file-header.bmp", Invalid, nullptr},
    {"cut-in-info-header.bmp", Invalid, nullptr},
    {"cut-in-core-header.bmp", Invalid, nullptr},
    // Every pixel is there: only the padding of the last row is cut off, which other readers take too.
    {"cut-in-last-row-padding.bmp", nullptr, "rg/bw"},
    {"cut-in-last-pixel.bmp", Invalid, nullptr},
    {"cut-in-os2-short-header.bmp", Invalid, nullptr},
    {"cut-in-alpha-v5-header.bmp", Invalid, nullptr},
    {"not-bm.bmp", Invalid, nullptr},
    {"width-zero.bmp", Invalid, nullptr},
    {"height-zero.bmp", Invalid, nullptr},
    {"width-negative.bmp", Invalid, nullptr},
    {"height-most-negative.bmp", Invalid, nullptr},
    {"width-huge.bmp", "Bild ist zu groß (2.147.483.647 × 2 Pixel)", nullptr},
    {"height-huge.bmp", "Bild ist zu groß (2 × 2.147.483.647 Pixel)", nullptr},
    {"core-header-huge.bmp", "Bild ist zu groß (65.535 × 65.535 Pixel)", nullptr},
    {"pixels-overflow-32bit.bmp", "Bild ist zu groß (65.536 × 65.536 Pixel)", nullptr},
    {"pixels-overflow-32bit-rle8.bmp", "Bild ist zu groß (65.537 × 65.537 Pixel)", nullptr},
    {"bits-0.bmp", Invalid, nullptr},
    {"bits-3.bmp", Invalid, nullptr},
    {"bits-64.bmp", Invalid, nullptr},
    {"planes-2.bmp", Invalid, nullptr},
    // 64 bytes is the OS/2 2.x header, but this file is shorter than the headers it claims.
    {"header-size-64.bmp", Invalid, nullptr},
    {"header-size-20.bmp", Invalid, nullptr},
    {"os2-huffman-1d.bmp", Invalid, nullptr},
    {"os2-3-at-32-bits.bmp", Invalid, nullptr},
    {"os2-rle24.bmp", Invalid, nullptr},
    {"palette-past-file.bmp", Invalid, nullptr},
    {"palette-count-huge.bmp", Invalid, nullptr},
    // Runs and literal stretches past the row are cut at the row's end; a move out of the picture ends it.
    {"rle8-run-past-row.bmp", nullptr, "wwww/rrrr"},
    {"rle4-run-past-row.bmp", nullptr, "www/rgr"},
    {"rle8-literal-past-row.bmp", nullptr, "rr"},
    {"rle8-delta-past-picture.bmp", nullptr, "ww/rr"},
    {"rle8-run-past-file.bmp", Invalid, nullptr},
    {"rle8-literal-past-file.bmp", Invalid, nullptr},
    {"rle4-literal-past-file.bmp", Invalid, nullptr},
    {"rle8-delta-past-file.bmp", Invalid, nullptr},
    // The end-of-bitmap mark is missing, but no pixel; without the top row, pixels are.
    {"rle8-without-end-of-bitmap.bmp", nullptr, "wwww/rrrr"},
    {"rle8-without-last-row.bmp", Invalid, nullptr},
    {"rle8-top-down.bmp", Invalid, nullptr},
    // A channel without mask bits is 0.
    {"bitfields-zero-masks.bmp", nullptr, "kk"},
    {"bitfields-zero-red-mask.bmp", nullptr, "cc"},
    {"bitfields-masks-past-file.bmp", Invalid, nullptr},
    {"bitfields-mask-with-gap.bmp", Invalid, nullptr},
    {"alpha-mask-past-file.bmp", Invalid, nullptr},
    {"alpha-mask-with-gap.bmp", Invalid, nullptr},
    // The fourth byte of an uncompressed pixel is unused, whatever alpha mask the header names.
    {"rgb32-with-alpha-mask.bmp", nullptr, "rg"},
    {"data-offset-past-end.bmp", Invalid, nullptr},
    {"data-offset-at-end.bmp", Invalid, nullptr},
    {"data-offset-in-header.bmp", Invalid, nullptr},
};

QString CorpusFolder() { return QStringLiteral(LCD_SOURCE_DIR "/fuzz/corpus/picture"); }

std::uint32_t ColourOfLetter(QChar letter) {
    switch (letter.toLatin1()) {
        case 'k': return 0x000000;
        case 'w': return 0xFFFFFF;
        case 'r': return 0x0000FF;
        case 'g': return 0x00FF00;
        case 'b': return 0xFF0000;
        case 'c': return 0xFFFF00;
        default: return 0x123456;  // no such letter: matches nothing
    }
}

// The picture of `rows` as the preview shows it, stretched to 168 x 96 over `background`.
QImage StretchedRows(const QString& rows, const QColor& background) {
    const QStringList lines = rows.split(QLatin1Char('/'));
    const auto height = static_cast<std::uint64_t>(lines.size());
    const auto width = static_cast<std::uint64_t>(lines.front().size());
    QImage image(168, 96, QImage::Format_RGB32);
    for (int y = 0; y < 96; ++y) {
        const QString& line = lines[static_cast<int>(decoders::NearestSource(y, 96, height))];
        for (int x = 0; x < 168; ++x) {
            const QChar letter = line[static_cast<int>(decoders::NearestSource(x, 168, width))];
            const bool transparent = letter == QLatin1Char('t');
            image.setPixel(x, y, transparent ? background.rgb() : preview::OpaquePixelOf(ColourOfLetter(letter)));
        }
    }
    return image;
}

// Three columns of dark, light and mid gray over two rows, so that a result image of it is neither
// all black nor all white.
std::string BeforePicture() {
    testing_support::BitmapLayout layout;
    layout.width = 3;
    layout.height = 2;
    return testing_support::BitmapFile(layout, {0x101010, 0xF0F0F0, 0x808080, 0xF0F0F0, 0x101010, 0x707070});
}

}  // namespace

class PictureCorpusTest : public QObject, testing_support::WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    void Load(const QString& path) {
        platform::RunHandler([&] { form->LoadPreview(path); });
    }
    QColor Background() const { return form->palette().color(form->backgroundRole()); }
    QImage Preview() const { return form->Image1->Rendering(Background()); }

    void ExpectDisplayShowsTheResult() {
        const QImage result = form->Image2->Picture();
        QCOMPARE(result.size(), QSize(84, 48));
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 84; ++x) {
                QCOMPARE(port->Display().PixelDark(x, y), result.pixel(x, y) == qRgb(0, 0, 0));
            }
        }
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

    void everyCorpusFileHasACase() {
        QStringList named;
        for (const CorpusCase& c : Cases) named << QString::fromLatin1(c.file);
        named.sort();
        QStringList files = QDir(CorpusFolder()).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, named);
    }

    void corpusFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("picture");
        for (const CorpusCase& c : Cases) {
            QTest::newRow(c.file) << QString::fromLatin1(c.file) << QString::fromUtf8(c.message ? c.message : "")
                                  << QString::fromLatin1(c.picture ? c.picture : "");
        }
    }
    void corpusFile() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, picture);
        const QString before = dir->filePath(QStringLiteral("before.bmp"));
        testing_support::WriteFile(before.toStdString(), BeforePicture());
        Load(before);
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        QTest::mouseClick(form->ButtonToLcd, Qt::LeftButton);
        QVERIFY2(texts.isEmpty(), qPrintable(texts.join('\n')));
        const QImage previewBefore = Preview();
        const QImage resultBefore = form->Image2->Picture();
        port->ClearBytes();

        Load(CorpusFolder() + QLatin1Char('/') + file);
        QVERIFY2(port->Bytes().empty(), "loading wrote to the port");
        QCOMPARE(form->Image2->Picture(), resultBefore);
        if (!message.isEmpty()) {
            QCOMPARE(texts, QStringList{QString::fromStdString(runtime::ErrorBoxText(message.toStdString()))});
            QCOMPARE(Preview(), previewBefore);
        } else if (picture == QLatin1String("-")) {
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join('\n')));
            QVERIFY(form->Image1->Picture().isNull());
        } else {
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join('\n')));
            QCOMPARE(Preview(), StretchedRows(picture, Background()));
        }

        // The window still answers: what the preview now shows converts and reaches the display, and
        // the next picture loads.
        ForgetErrors();
        QTest::mouseClick(form->ButtonBW, Qt::LeftButton);
        if (!message.isEmpty()) QCOMPARE(form->Image2->Picture(), resultBefore);
        QTest::mouseClick(form->ButtonToLcd, Qt::LeftButton);
        ExpectDisplayShowsTheResult();
        Load(before);
        QCOMPARE(Preview(), previewBefore);
        QVERIFY2(texts.isEmpty(), qPrintable(texts.join('\n')));
    }
};

QTEST_MAIN(PictureCorpusTest)
#include "PictureCorpusTest.moc"
