// The simulator window paints exactly the emulated display's pixels, scaled, and repaints when they
// change.

#include <QtTest>

#include "ProbePort.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "emulator/view/SimulatorWindow.h"

using emulator::SimulatorWindow;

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
        QCOMPARE(window.size(), QSize(84 * SimulatorWindow::Scale + 2 * SimulatorWindow::Border,
                                      48 * SimulatorWindow::Scale + 2 * SimulatorWindow::Border));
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
};

QTEST_MAIN(SimulatorWindowTest)
#include "SimulatorWindowTest.moc"
