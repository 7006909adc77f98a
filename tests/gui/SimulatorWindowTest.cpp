// The simulator window paints exactly the emulated display's pixels, scaled, and repaints when they
// change; its status line tells the controller's state; it saves the picture as PNG, a name without an
// extension with ".png"; closed, it comes back with the next change of the picture, or with F12 in the
// main window, which types nothing.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ProbePort.h"
#include "Unit1.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "emulator/view/SimulatorStatus.h"
#include "emulator/view/SimulatorWindow.h"

using emulator::SimulatorWindow;
using emulator::StatusText;

class SimulatorWindowTest : public QObject {
    Q_OBJECT

    // The colour painted at the middle of display pixel (x, y).
    static QColor At(const QImage& image, int x, int y) {
        const int half = SimulatorWindow::Scale / 2;
        return image.pixelColor(SimulatorWindow::Border + x * SimulatorWindow::Scale + half,
                                SimulatorWindow::Border + y * SimulatorWindow::Scale + half);
    }

private slots:
    void paintsTheDisplaysPixels() {
        testing_support::ProbePort port;
        PortImage = 0x00;
        PortOut(PortImage);
        LcdInit();
        LcdGotoXY(83, 5);
        LcdData(0x80);  // the bottom-right pixel

        SimulatorWindow window(port.Display());
        QVERIFY(!window.focusPolicy());
        QCOMPARE(window.width(), 84 * SimulatorWindow::Scale + 2 * SimulatorWindow::Border);
        QVERIFY(window.height() > 48 * SimulatorWindow::Scale + 2 * SimulatorWindow::Border);
        QImage image = window.grab().toImage();
        const QColor light = At(image, 0, 0);
        const QColor dark = At(image, 83, 47);
        QVERIFY(dark.lightness() < light.lightness() - 80);
        int darkCount = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 84; ++x) darkCount += At(image, x, y) == dark;
        }
        QCOMPARE(darkCount, 1);

        LcdCommand(CmdDisplayAllOn);
        window.Refresh();
        image = window.grab().toImage();
        QCOMPARE(At(image, 0, 0), dark);
        QCOMPARE(At(image, 40, 20), dark);
    }

    // The status line follows each command the controller takes, through the link's own functions.
    void statusLineTellsTheControllerState() {
        testing_support::ProbePort port;
        PortImage = 0x00;
        PortOut(PortImage);
        LcdInit();
        const auto& display = port.Display();
        // Five set-up commands, six banks cleared (set X, set Y, 84 data bytes each), blank, normal, home.
        const std::uint64_t afterInit = 5 + 6 * (2 + 84) + 2 + 2;
        QCOMPARE(display.BytesReceived(), afterInit);
        const auto second = [&](const char* vop, int bias, std::uint64_t bytes, int faults) {
            return QStringLiteral("Vop %1 · Bias %2 · %3 Bytes · %4 Fehler").arg(QLatin1String(vop)).arg(bias).arg(bytes).arg(faults);
        };
        QCOMPARE(StatusText(display),
                 QStringLiteral("Modus: normal · X 0 Y 0 · Befehlssatz: einfach\n") + second("0x42 (7,02 V)", 3, afterInit, 0));

        SimulatorWindow window(display);
        const QRect statusArea(0, SimulatorWindow::GlassHeight, window.width(), window.height() - SimulatorWindow::GlassHeight);
        const QImage before = window.grab(statusArea).toImage();

        LcdCommand(CmdFunctionSetExtended);
        LcdCommand(0x80 | 0x7F);  // Vop 0x7F: 3.06 V + 127 × 0.06 V
        LcdCommand(0x14);         // bias system 4
        QCOMPARE(StatusText(display), QStringLiteral("Modus: normal · X 0 Y 0 · Befehlssatz: erweitert\n") +
                                          second("0x7F (10,68 V)", 4, afterInit + 3, 0));
        // Only the state changed, not the picture: the window's status line shows it.
        QVERIFY(window.grab(statusArea).toImage() != before);

        LcdCommand(CmdFunctionSetBasic);
        LcdCommand(CmdSetX | 90);  // beyond column 83: a protocol fault, the address stays
        LcdCommand(CmdSetY | 2);
        LcdCommand(0x0D);          // inverse video
        LcdData(0xFF);
        QCOMPARE(StatusText(display), QStringLiteral("Modus: invers · X 1 Y 2 · Befehlssatz: einfach\n") +
                                          second("0x7F (10,68 V)", 4, afterInit + 8, 1));
        LcdCommand(CmdDisplayAllOn);
        QVERIFY(StatusText(display).startsWith(QStringLiteral("Modus: alle Punkte an ·")));
        LcdCommand(CmdDisplayBlank);
        QVERIFY(StatusText(display).startsWith(QStringLiteral("Modus: leer ·")));
        LcdCommand(0x24);  // power-down wins over the display mode
        QVERIFY(StatusText(display).startsWith(QStringLiteral("Modus: abgeschaltet ·")));
        LcdCommand(0x80);  // Vop 0 (still in the basic set: set X 0); then Vop 0 in the extended set
        LcdCommand(0x25);
        LcdCommand(0x80);
        QVERIFY(StatusText(display).contains(QStringLiteral("Vop 0x00 (3,06 V)")));
        // The longest lines fit the window's width (a bit over four billion bytes, ten-digit counts).
        for (const QString& line : {QStringLiteral("Modus: alle Punkte an · X 83 Y 5 · Befehlssatz: erweitert"),
                                    QStringLiteral("Vop 0x7F (10,68 V) · Bias 7 · 4294967296 Bytes · 9999 Fehler")}) {
            QVERIFY2(window.fontMetrics().horizontalAdvance(line) <= window.width() - 8, qPrintable(line));
        }
        // Fixed size whatever the state.
        QCOMPARE(window.size(), window.minimumSize());
        QCOMPARE(window.size(), window.maximumSize());
    }

    // Exact: one PNG pixel per display pixel, dark where the model's pixel is dark. As shown: the glass
    // as the window paints it.
    void savesThePictureAsPng() {
        testing_support::ProbePort port;
        PortImage = 0x00;
        PortOut(PortImage);
        LcdInit();
        for (int i = 0; i < 84; ++i) LcdData(static_cast<std::uint8_t>(i * 37 + 11));
        SimulatorWindow window(port.Display());
        QTemporaryDir dir;
        const QString exact = dir.filePath(QStringLiteral("exact.png"));
        QCOMPARE(window.SavePicture(exact, false), QString());
        const QImage image(exact, "PNG");
        QCOMPARE(image.size(), QSize(84, 48));
        const QColor dark = image.pixelColor(0, 0);
        int darkCount = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 84; ++x) {
                const bool pngDark = image.pixelColor(x, y).lightness() < 100;
                QVERIFY2(pngDark == port.Display().PixelDark(x, y), qPrintable(QStringLiteral("pixel %1 %2").arg(x).arg(y)));
                darkCount += pngDark;
            }
        }
        QVERIFY(darkCount > 100);
        (void)dark;

        const QString shown = dir.filePath(QStringLiteral("shown.png"));
        QCOMPARE(window.SavePicture(shown, true), QString());
        const QImage big(shown, "PNG");
        QCOMPARE(big.size(), QSize(SimulatorWindow::GlassWidth, SimulatorWindow::GlassHeight));
        QCOMPARE(big.convertToFormat(QImage::Format_RGB32),
                 window.grab(QRect(0, 0, SimulatorWindow::GlassWidth, SimulatorWindow::GlassHeight)).toImage().convertToFormat(QImage::Format_RGB32));

        // A folder that is not there: a German message naming the file, nothing written.
        const QString missing = dir.filePath(QStringLiteral("fehlt/bild.png"));
        const QString error = window.SavePicture(missing, false);
        QVERIFY2(error.startsWith(QStringLiteral("Datei ") + missing + QStringLiteral(" kann nicht geschrieben werden")), qPrintable(error));
        QVERIFY(!QFile::exists(missing));
        // A file in the way of the target (a folder of that name): the folder is kept as it was.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner.png")));
        QVERIFY(!window.SavePicture(dir.filePath(QStringLiteral("ordner.png")), false).isEmpty());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("ordner.png"))).isDir());

        QStringList entries;
        for (const QAction* action : window.actions()) entries << action->text();
        QCOMPARE(entries, (QStringList{QStringLiteral("Bild speichern (84 × 48) ..."),
                                       QStringLiteral("Bild speichern (wie angezeigt) ...")}));
        QCOMPARE(window.contextMenuPolicy(), Qt::ActionsContextMenu);
    }

    void saveName_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        auto row = [](const char* chosen, const char* written) { QTest::newRow(chosen) << chosen << written; };
        row("/tmp/bild", "/tmp/bild.png");
        row("/tmp/ordner.mit.punkt/bild", "/tmp/ordner.mit.punkt/bild.png");
        row("bild", "bild.png");
        row("/tmp/bild.png", "/tmp/bild.png");
        row("/tmp/bild.PNG", "/tmp/bild.PNG");
        row("/tmp/bild.bmp", "/tmp/bild.bmp");  // another extension stays as chosen
        row("/tmp/bild.", "/tmp/bild.");
        row("/tmp/.bild", "/tmp/.bild");
    }
    void saveName() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(SimulatorWindow::SaveName(chosen), written);
    }

    // "Bild speichern" with a name typed without ".png" writes NAME.png, a PNG of the display, and
    // nothing named NAME.
    void theSaveDialogsNameWithoutExtensionGetsPng() {
        testing_support::ProbePort port;
        PortImage = 0x00;
        PortOut(PortImage);
        LcdInit();
        LcdData(0x81);
        SimulatorWindow window(port.Display());
        QTemporaryDir dir;
        const QString typed = dir.filePath(QStringLiteral("gespeichert"));
        bool answered = false;
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Bild speichern"));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(typed);
            answered = true;
            QMetaObject::invokeMethod(dialog, "accept");  // what "Save" does
            if (dialog->isVisible()) dialog->reject();    // a failed check must not leave the test waiting
        });
        window.actions().first()->trigger();
        QVERIFY(answered);
        QVERIFY(!QFile::exists(typed));
        const QImage saved(typed + QStringLiteral(".png"), "PNG");
        QCOMPARE(saved.size(), QSize(84, 48));
        QCOMPARE(saved, window.Picture(false).convertToFormat(saved.format()));
    }

    // F12 in the main window brings the closed window back, wherever the main window's focus is; the
    // input box hands it to nobody, so not a byte goes to the display, while a letter still does.
    void theShowKeyBringsItBackAndTypesNothing() {
        testing_support::ProbePort port;
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        SimulatorWindow window(port.Display());
        window.ShowBeside(form);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        form.activateWindow();  // the offscreen platform activates the window shown last
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const std::vector<std::uint8_t> startUp = port.Bytes();
        for (QWidget* focus : std::initializer_list<QWidget*>{form.Edit1, form.ButtonBild}) {
            focus->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), focus);
            QVERIFY(window.close());
            QVERIFY(window.isHidden());
            QTest::keyClick(focus, SimulatorWindow::ShowKey);
            QVERIFY(window.isVisible());
            QVERIFY(!window.isActiveWindow());
            QCOMPARE(port.Bytes(), startUp);
            QCOMPARE(form.Edit1->text(), QString());
        }
        // Open already, it stays open.
        QTest::keyClick(form.Edit1, SimulatorWindow::ShowKey);
        QVERIFY(window.isVisible());
        QCOMPARE(port.Bytes(), startUp);
        QTest::keyClick(form.Edit1, Qt::Key_A, Qt::NoModifier);
        QVERIFY(port.Bytes().size() > startUp.size());
    }

    // Closed by the user, the window comes back with the next change of the picture, without taking the
    // focus; nothing else brings it back.
    void closedComesBackWithTheNextChange() {
        testing_support::ProbePort port;
        PortImage = 0x00;
        PortOut(PortImage);
        LcdInit();
        QWidget form;
        form.setGeometry(50, 50, 300, 200);
        form.show();
        SimulatorWindow window(port.Display());
        window.ShowBeside(form);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.close());
        QVERIFY(window.isHidden());
        window.Refresh();
        QVERIFY(window.isHidden());  // nothing changed yet

        LcdData(0x55);
        window.Refresh();
        QVERIFY(window.isVisible());
        QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!window.isActiveWindow());

        // Hidden by the program (not closed), it stays hidden.
        window.hide();
        LcdData(0xAA);
        window.Refresh();
        QVERIFY(window.isHidden());
    }
};

QTEST_MAIN(SimulatorWindowTest)
#include "SimulatorWindowTest.moc"
