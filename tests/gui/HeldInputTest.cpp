// While the window waits for a picture, the user's input waits too and comes back in its order, and
// only the way out answers at once.

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <optional>

#include "platform/application/HeldInput.h"

class HeldInputTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;
    QPushButton* convert = nullptr;
    QPushButton* quit = nullptr;
    QLineEdit* edit = nullptr;

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        convert = new QPushButton(QStringLiteral("Bild > S/W"));
        quit = new QPushButton(QStringLiteral("ende"));
        edit = new QLineEdit;
        layout->addWidget(convert);
        layout->addWidget(quit);
        layout->addWidget(edit);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        edit->setFocus();
    }
    void cleanup() { window.reset(); }

    void inputComesAfterTheWaitInItsOrder() {
        QSignalSpy converted(convert, &QPushButton::clicked);
        std::optional<platform::HeldInput> held(std::in_place, quit);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QTest::mouseClick(convert, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("c"));
        QCoreApplication::processEvents();
        QCOMPARE(converted.count(), 0);
        QCOMPARE(edit->text(), QString());

        // What the handler did meanwhile (loading a picture) is there before the held input acts.
        int convertedWhenTextWas = -1;
        connect(convert, &QPushButton::clicked, [&] { convertedWhenTextWas = edit->text().size(); });
        held.reset();
        QCOMPARE(converted.count(), 0);  // posted: after the handler that waited
        QCoreApplication::processEvents();
        QCOMPARE(converted.count(), 1);
        QCOMPARE(convertedWhenTextWas, 2);
        QCOMPARE(edit->text(), QStringLiteral("abc"));
    }

    void theWayOutAnswersAtOnce() {
        QSignalSpy quitClicked(quit, &QPushButton::clicked);
        const platform::HeldInput held(quit);
        QTest::mouseClick(quit, Qt::LeftButton);
        QCOMPARE(quitClicked.count(), 1);
    }

    void aDiscardedWaitLeavesNothingBehind() {
        QSignalSpy converted(convert, &QPushButton::clicked);
        {
            platform::HeldInput held(quit);
            QTest::mouseClick(convert, Qt::LeftButton);
            QTest::keyClicks(edit, QStringLiteral("x"));
            held.Discard();
        }
        QCoreApplication::processEvents();
        QCOMPARE(converted.count(), 0);
        QCOMPARE(edit->text(), QString());
        // And input after the wait is the window's again.
        QTest::mouseClick(convert, Qt::LeftButton);
        QCOMPARE(converted.count(), 1);
    }

    void aWidgetGoneMeanwhileGetsNothing() {
        std::optional<platform::HeldInput> held(std::in_place, quit);
        QTest::mouseClick(convert, Qt::LeftButton);
        delete convert;
        convert = nullptr;
        held.reset();
        QCoreApplication::processEvents();  // nothing left to deliver to: no crash
    }
};

QTEST_MAIN(HeldInputTest)
#include "HeldInputTest.moc"
