// Arbitrary bytes as a picture file, loaded under every extension the loader knows, through the real
// main window: "Bild laden" into the preview, "Bild > S/W", "Bild >LCD" to an emulated display. Nothing
// may crash, leak or hit undefined behaviour; each load ends in a picture or in exactly one of the
// loader's error texts (the format's "ungültig", or "Bild ist zu groß" for a header that claims too many
// pixels), and after an error the preview still holds the picture it had.
//
// Qt's image plugins (JPEG, GIF, ...) and libpng are system libraries built without the fuzzer's
// instrumentation: they are fed every input, and a crash in them would show, but coverage guides the
// fuzzer through the system's own code only, the bitmap and PNG readers above all.

#include <unistd.h>

#include <QApplication>
#include <QImageReader>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "decoders/PictureFileError.h"
#include "decoders/jpeg/JpegScans.h"
#include "display/PortLines.h"
#include "emulator/port/EmulatorPort.h"
#include "platform/application/ErrorDisplay.h"
#include "platform/application/HandlerGuard.h"
#include "platform/window/PictureBox.h"
#include "runtime/ErrorText.h"

namespace {

struct NamedFile {
    QString extension;  // as typed
    QString path;
};

struct Harness {
    int argc = 1;
    char name[12] = "PictureFuzz";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    emulator::EmulatorPort port;
    std::unique_ptr<TForm1> form;
    std::filesystem::path folder;
    std::filesystem::path input;
    std::vector<NamedFile> files;  // each a link to `input`
    QStringList errors;
};

Harness* harness = nullptr;

[[noreturn]] void Broken(const char* what, const QString& extension) {
    std::cerr << "PictureFuzz: ." << extension.toStdString() << ": " << what << '\n';
    std::abort();
}

// "Bild ist zu groß (W × H Pixel)" exactly as PictureTooLarge words it, for the W and H it names.
bool TooLargeError(const QString& shown) {
    static const QRegularExpression pattern(
        QStringLiteral("^Bild ist zu groß \\(([0-9.]+) × ([0-9.]+) Pixel\\)"));
    const QRegularExpressionMatch match = pattern.match(shown);
    if (!match.hasMatch()) return false;
    bool widthOk = false, heightOk = false;
    const qulonglong width = match.captured(1).remove(QLatin1Char('.')).toULongLong(&widthOk);
    const qulonglong height = match.captured(2).remove(QLatin1Char('.')).toULongLong(&heightOk);
    return widthOk && heightOk &&
           shown.toStdString() == runtime::ErrorBoxText(decoders::PictureTooLarge(width, height).what());
}

bool AllowedError(const QString& extension, const QString& shown) {
    const bool bitmap = extension.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    const std::string text = bitmap ? decoders::InvalidBitmapText
                                    : (extension.toUpper() + QStringLiteral("-Bild ist ungültig")).toStdString();
    // The JPEG reader refuses a file of more scans than its picture needs (JpegScans.h).
    const std::string scans = decoders::TooManyScans(decoders::jpeg::MostScansPerComponent).what();
    const bool jpeg = QStringList{"jpg", "jpeg", "jpe", "jfif"}.contains(extension, Qt::CaseInsensitive);
    return shown.toStdString() == runtime::ErrorBoxText(text) || TooLargeError(shown) ||
           (jpeg && shown.toStdString() == runtime::ErrorBoxText(scans));
}

void CheckConvertedAndSent(const QString& extension) {
    TForm1& form = *harness->form;
    platform::RunHandler([&] { form.ButtonBWClick(); });
    platform::RunHandler([&] { form.ButtonToLcdClick(); });
    if (!harness->errors.isEmpty()) Broken("conversion or transfer raised an error", extension);
    const QImage& result = form.Image2->Picture();
    if (result.size() != QSize(84, 48)) Broken("result image has the wrong size", extension);
    const emulator::Pcd8544& display = harness->port.Display();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 84; ++x) {
            const QRgb pixel = result.pixel(x, y);
            if (pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255)) Broken("result pixel not black or white", extension);
            if (display.PixelDark(x, y) != (pixel == qRgb(0, 0, 0))) Broken("display differs from the result", extension);
        }
    }
    if (display.X() != 0 || display.Y() != 0) Broken("display address not at the top-left", extension);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    harness = new Harness;  // lives as long as the process; the exit hook writes to its port
    harness->app = std::make_unique<QApplication>(harness->argc, harness->argv);
    devices::InstallPortDevice(LptDataPort, &harness->port);
    platform::SetErrorPresenter([](const std::string&, const std::string& text, const std::string&) {
        harness->errors << QString::fromStdString(text);
    });
    harness->form = std::make_unique<TForm1>();

    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    harness->folder = base / ("PictureFuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(harness->folder);
    std::atexit([] { std::filesystem::remove_all(harness->folder); });
    harness->input = harness->folder / "input";
    std::ofstream(harness->input).put('\0');
    QStringList extensions = {QStringLiteral("bmp"), QStringLiteral("BMP")};
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (format != "bmp") extensions << QString::fromLatin1(format);
    }
    for (const QString& extension : extensions) {
        const auto link = harness->folder / ("input." + extension.toStdString());
        std::filesystem::create_symlink(harness->input, link);
        harness->files.push_back({extension, QString::fromStdString(link.string())});
        // The first load of each format sets up Qt's plugin for good; not a leak of one input.
        platform::RunHandler([&] { harness->form->LoadPreview(harness->files.back().path); });
    }
    harness->errors.clear();
    std::cerr << "PictureFuzz: extensions: " << extensions.join(QLatin1Char(' ')).toStdString() << '\n';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(harness->input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TForm1& form = *harness->form;
    for (const NamedFile& file : harness->files) {
        const qint64 before = form.Image1->Picture().cacheKey();
        harness->errors.clear();
        platform::RunHandler([&] { form.LoadPreview(file.path); });
        if (!harness->errors.isEmpty()) {
            if (harness->errors.size() != 1 || !AllowedError(file.extension, harness->errors.front())) {
                Broken(qPrintable(QStringLiteral("unexpected error: ") + harness->errors.join(QLatin1Char('|'))),
                       file.extension);
            }
            if (form.Image1->Picture().cacheKey() != before) Broken("preview changed on an error", file.extension);
            continue;
        }
        const QImage& preview = form.Image1->Picture();
        const bool bitmap = file.extension.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
        if (preview.isNull() ? !(bitmap && size == 0) : preview.size() != QSize(168, 96)) {
            Broken("loaded picture is not the stretched preview", file.extension);
        }
        CheckConvertedAndSent(file.extension);
    }
    return 0;
}
