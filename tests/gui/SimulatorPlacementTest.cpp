// Where the simulator window goes beside the main window: a table of screens and main-window frames,
// each checked for what matters (on the screen, not over the main window) and for the side chosen.

#include <QtTest>

#include "emulator/view/Placement.h"

using emulator::PlaceBeside;

class SimulatorPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void placesBesideWithoutCovering_data() {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        QTest::addColumn<bool>("covers");
        // The simulator's frame: 444 x 300 client area plus a title bar and thin borders.
        const QSize sim(446, 325);
        // Form1 with its frame (617 x 155 plus decoration), at 100 % and at 150 % scale (in the logical
        // pixels Qt gives, the screen shrinks by the same factor).
        const QSize form(619, 180);
        const QSize form150(619, 180);
        QTest::newRow("wide screen: right") << QRect(0, 0, 1920, 1080) << QRect(QPoint(100, 100), form) << sim
                                            << QPoint(100 + 619 + 16, 100) << false;
        // Near the middle of 1280 x 800, no side has room: the corner farthest from the buttons, which covers
        // the least of them.
        QTest::newRow("1280 x 800, left of centre: bottom-right corner")
            << QRect(0, 0, 1280, 800) << QRect(QPoint(320, 310), form) << sim << QPoint(1280 - 446, 800 - 325) << true;
        // Right has no room (the old placement lay over Form1's right edge there): below.
        QTest::newRow("1280 x 800, upper middle: below")
            << QRect(0, 0, 1280, 800) << QRect(QPoint(500, 60), form) << sim << QPoint(500, 60 + 180 + 16) << false;
        QTest::newRow("1280 x 800, top left: right")
            << QRect(0, 0, 1280, 800) << QRect(QPoint(0, 0), form) << sim << QPoint(619 + 16, 0) << false;
        QTest::newRow("1280 x 800 with a panel, at the bottom right: left")
            << QRect(0, 0, 1280, 770) << QRect(QPoint(661, 590), form) << sim << QPoint(661 - 16 - 446, 445) << false;
        // 150 %: 1280 x 800 becomes 853 x 533 logical pixels.
        QTest::newRow("150 %, top left: below")
            << QRect(0, 0, 853, 533) << QRect(QPoint(0, 0), form150) << sim << QPoint(0, 196) << false;
        QTest::newRow("150 %, bottom: above")
            << QRect(0, 0, 853, 533) << QRect(QPoint(0, 353), form150) << sim << QPoint(0, 353 - 16 - 325) << false;
        QTest::newRow("second screen to the right, offset")
            << QRect(1920, 0, 1280, 1024) << QRect(QPoint(1920, 40), form) << sim << QPoint(1920 + 619 + 16, 40) << false;
    }
    void placesBesideWithoutCovering() {
        QFETCH(QRect, room);
        QFETCH(QRect, main);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QFETCH(bool, covers);
        const QPoint at = PlaceBeside(room, main, size, QPoint(main.center().x(), main.top() + 30), 16);
        QCOMPARE(at, expected);
        QVERIFY(room.contains(QRect(at, size)));
        QCOMPARE(QRect(at, size).intersects(main), covers);
    }

    // No side has room (200 % on a small screen): a corner of the screen, the one farthest from the main
    // window's buttons, and never off the screen.
    void cornerWhereNoSideFits() {
        const QRect room(0, 0, 640, 400);
        const QSize size(446, 325);
        const QRect main(QPoint(0, 0), QSize(619, 180));
        const QPoint at = PlaceBeside(room, main, size, QPoint(309, 30), 16);
        QCOMPARE(at, QPoint(640 - 446, 400 - 325));
        // Larger than the screen: its top-left corner stays on it.
        QCOMPARE(PlaceBeside(room, main, QSize(800, 500), QPoint(309, 30), 16), QPoint(0, 0));
    }
};

QTEST_MAIN(SimulatorPlacementTest)
#include "SimulatorPlacementTest.moc"
