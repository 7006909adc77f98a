// The main window: its controls as the user sees them, the start-up it runs, "Clear LCD", the exit hook
// and the standard error display, its message box included.

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "WindowFixture.h"
#include "WireBytes.h"
#include "display/PortLines.h"
#include "platform/application/ErrorDisplay.h"
#include "devices/PortIo.h"
#include "platform/window/PictureBox.h"
#include "runtime/ErrorText.h"
#include "runtime/ExitChain.h"

using testing_support::WireBytes;

class Form1Test : public QObject, testing_support::WindowFixture {
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tabOrder");  // -1: takes no part in the tab order
        auto row = [](const char* name, const char* kind, QRect geometry, const char* text, int tab) {
            QTest::newRow(name) << name << kind << geometry << QString::fromUtf8(text) << tab;
        };
        row("Edit1", "QLineEdit", {80, 8, 49, 40}, "", 0);
        row("ButtonClearDisplay", "QPushButton", {8, 8, 65, 41}, "Clear LCD", 1);
        row("ButtonEnde", "QPushButton", {560, 8, 49, 41}, "ende", 2);
        row("Button1", "QPushButton", {136, 8, 65, 41}, "neue Zeile", 3);
        row("ButtonBild", "QPushButton", {240, 8, 65, 41}, "Bild laden", 4);
        row("ButtonBW", "QPushButton", {312, 8, 65, 41}, "Bild > S/W", 5);
        row("ScrollBar1", "QScrollBar", {424, 40, 25, 113}, "", 6);
        row("ButtonToLcd", "QPushButton", {472, 8, 65, 41}, "Bild >LCD", 7);
        row("Label1", "QLabel", {424, 16, 25, 17}, "50", -1);
        row("Image1", "platform::PictureBox", {240, 56, 168, 96}, "", -1);
        row("Image2", "platform::PictureBox", {464, 56, 84, 48}, "", -1);
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, tabOrder);
        ShowForm();
        auto* control = form->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QVERIFY(control->inherits(kind.toLatin1()) || kind.startsWith("platform::"));
        QCOMPARE(control->geometry(), geometry);
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
        if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), text);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) QCOMPARE(edit->text(), text);

        // Walk the tab chain from Edit1 and find the control's place in it.
        QWidget* at = form->Edit1;
        int index = 0;
        while (at != control && index < 8) {
            at = at->nextInFocusChain();
            while (at->focusPolicy() == Qt::NoFocus || !(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
            ++index;
        }
        QCOMPARE(at == control ? index : -1, tabOrder);
    }

    void windowIsAFixedDialogNamedForm1() {
        ShowForm();
        QCOMPARE(form->windowTitle(), QString("Form1"));
        QCOMPARE(form->size(), QSize(617, 155));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Edit1));
        auto* bar = form->ScrollBar1;
        QCOMPARE(bar->orientation(), Qt::Vertical);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 50);
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->pageStep(), 5);
        QVERIFY(form->Image1->Stretch());
        QVERIFY(!form->Image2->Stretch());
        QCOMPARE(form->Edit1->font().pixelSize(), 27);
    }

    // Guards against a scroll bar that looks the same with the keyboard focus as without, as the
    // buttons do not: the user tabbing through the window could not tell where the arrow keys go.
    void theScrollBarShowsTheKeyboardFocusLikeTheButtons() {
        ShowForm();
        form->ButtonBW->setFocus();
        const QImage before = form->ScrollBar1->grab().toImage();
        const QImage buttonBefore = form->ButtonToLcd->grab().toImage();
        QTest::keyClick(form->ButtonBW, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->ScrollBar1));
        const QImage focused = form->ScrollBar1->grab().toImage();
        QVERIFY2(focused != before, "the focused scroll bar looks unfocused");
        QTest::keyClick(form->ScrollBar1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->ButtonToLcd));
        const QImage button = form->ButtonToLcd->grab().toImage();
        QVERIFY2(button != buttonBefore, "the focused button looks unfocused");
        // The same outline: the left edge, halfway down, in the focused button's colour.
        QCOMPARE(focused.pixelColor(0, focused.height() / 2), button.pixelColor(0, button.height() / 2));
        QCOMPARE(form->ScrollBar1->grab().toImage(), before);
        QCOMPARE(form->ScrollBar1->value(), 50);
    }

    void startUpInitialisesTheDisplayBeforeTheWindowIsShown() {
        BuildForm();
        QVERIFY(!form->isVisible());
        QCOMPARE(port->Bytes(), WireBytes().StartUp().Bytes());
        const auto& display = port->Display();
        QVERIFY(std::all_of(display.Ram().begin(), display.Ram().end(), [](auto b) { return b == 0; }));
        QCOMPARE(display.Mode(), emulator::Pcd8544::DisplayMode::Normal);
        QVERIFY(errors.isEmpty());
    }

    // Guards against the window being built in series with the display's 150 ms reset pulse, before or
    // after it, where the user waits for both: the controls are built while RES is low.
    void theControlsAreBuiltWhileTheDisplayIsHeldInReset() {
        struct ControlsAtEachWrite final : devices::PortDevice {
            void Write(std::uint8_t value) override {
                const QWidgetList widgets = QApplication::allWidgets();
                const bool built = std::any_of(widgets.begin(), widgets.end(), [](const QWidget* widget) {
                    return widget->objectName() == QLatin1String("ButtonToLcd");
                });
                writes.emplace_back(value, built);
            }
            std::vector<std::pair<std::uint8_t, bool>> writes;
        } recorder;
        devices::InstallPortDevice(LptDataPort, &recorder);
        BuildForm();
        devices::InstallPortDevice(LptDataPort, port.get());

        std::vector<std::uint8_t> bytes;
        for (const auto& write : recorder.writes) bytes.push_back(write.first);
        QCOMPARE(bytes, WireBytes().StartUp().Bytes());
        using Write = std::pair<std::uint8_t, bool>;
        QCOMPARE(recorder.writes[1], Write(0xE8, false));  // RES low before the controls
        QCOMPARE(recorder.writes[2], Write(0xF8, true));   // and high once they exist
    }

    void clearLcdBlanksAndHomesAndKeepsTheFocusOnTheButton() {
        ShowForm();
        port->ClearBytes();
        QTest::mouseClick(form->ButtonClearDisplay, Qt::LeftButton);
        // From the lines as the start-up left them.
        QCOMPARE(port->Bytes(), WireBytes().StartUp().ClearBytes().Clear().Goto(0, 0).Bytes());
        QCOMPARE(port->Display().X(), 0);
        QCOMPARE(port->Display().Y(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->ButtonClearDisplay));
    }

    void aFocusedButtonClicksOnEnterAndSpace_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    // Guards against keys typed at a focused button doing nothing: after a click the focus stays on the
    // button, and Enter as well as Space must click it again.
    void aFocusedButtonClicksOnEnterAndSpace() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ShowForm();
        form->ButtonClearDisplay->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->ButtonClearDisplay));
        port->ClearBytes();
        QTest::keyClick(form->ButtonClearDisplay, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(port->Bytes(), WireBytes().StartUp().ClearBytes().Clear().Goto(0, 0).Bytes());
    }

    void exitHookWritesZeroOnceAndPutsTheSavedProcedureBack() {
        BuildForm();
        QVERIFY(runtime::ExitProc() == &LcdExitProc);
        const std::uint8_t image = PortImage;
        const std::size_t before = port->Bytes().size();
        runtime::ExitProc()();  // what the run time does at process end
        QCOMPARE(port->Bytes().size(), before + 1);
        QCOMPARE(port->Bytes().back(), std::uint8_t{0x00});
        QCOMPARE(PortImage, image);
        QVERIFY(runtime::ExitProc() == SavedExitProc);
    }

    void refusedPortShowsTheErrorAndTheWindowStillOpens() {
        port->Refuse(true);
        ShowForm();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].endsWith(": Priviligierte Instruktion."), qPrintable(errors[0]));
        QVERIFY(form->isVisible());

        QTest::mouseClick(form->ButtonClearDisplay, Qt::LeftButton);
        QCOMPARE(errors.size(), 2);  // every event that writes the port reports it again

        port->Refuse(false);  // writes work again: the next event works
        QTest::mouseClick(form->ButtonClearDisplay, Qt::LeftButton);
        QCOMPARE(errors.size(), 2);
        QCOMPARE(port->Display().X(), 0);
        QCOMPARE(details, QStringList({"", ""}));  // the probe gave no reason
    }

    // Guards against the reason for a refused port reaching stderr only, which a user who started the
    // program from the desktop's menu never sees.
    void aRefusalsReasonReachesTheErrorDisplayAsItsDetails() {
        const QString reason =
            "/dev/parport0: open: Permission denied (no access: adduser $USER lp, then log in again)";
        port->Refuse(true, reason.toStdString());
        ShowForm();
        QCOMPARE(errors, QStringList(Title() + ": Priviligierte Instruktion."));
        QCOMPARE(details, QStringList(reason));

        QTest::mouseClick(form->ButtonClearDisplay, Qt::LeftButton);
        QCOMPARE(errors.size(), 2);
        QCOMPARE(details.last(), reason);
    }

    // The real message box, as the user gets it: the error's text in the box, unchanged, and its details
    // behind the box's Details button, which only an error with details has. Return still closes it
    // with OK.
    void theMessageBoxHoldsTheDetailsBehindItsText_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("buttons");  // OK, and "Show Details..." where there are details
        QTest::newRow("with details")
            << "/dev/null: claim (PPCLAIM): Inappropriate ioctl for device (not a ppdev parallel port node)" << 2;
        QTest::newRow("without details") << "" << 1;
    }
    void theMessageBoxHoldsTheDetailsBehindItsText() {
        QFETCH(QString, reason);
        QFETCH(int, buttons);
        platform::SetErrorPresenter({});
        port->Refuse(true, reason.toStdString());

        struct Seen {
            QString title, text, details;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QMessageBox::StandardButtons standard;
            qsizetype buttons = 0;
            bool closedWithOk = false;
        };
        std::optional<Seen> seen;
        // Looks on every pass of an event loop; the first is the box's own, which the start-up enters
        // when its first port write fails.
        QTimer lookout;
        lookout.setInterval(0);
        connect(&lookout, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            lookout.stop();
            seen = Seen{box->windowTitle(), box->text(), box->detailedText(), box->icon(),
                        box->standardButtons(), box->buttons().size(), false};
            QTest::keyClick(box, Qt::Key_Return);
            seen->closedWithOk = !box->isVisible() && box->clickedButton() == box->button(QMessageBox::Ok);
            if (box->isVisible()) box->done(QMessageBox::Ok);
        });
        lookout.start();
        BuildForm();

        QVERIFY2(seen.has_value(), "no message box came");
        QCOMPARE(seen->title, Title());
        QCOMPARE(seen->text, QString("Priviligierte Instruktion."));
        QCOMPARE(seen->icon, QMessageBox::Critical);
        QCOMPARE(seen->standard, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen->details, reason);
        QCOMPARE(seen->buttons, buttons);
        QVERIFY(seen->closedWithOk);
    }

    void errorBoxText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Priviligierte Instruktion" << "Priviligierte Instruktion.";
        QTest::newRow("full stop") << "Schon da." << "Schon da.";
        QTest::newRow("closing parenthesis sorts before") << "Unbekannt (.xyz)" << "Unbekannt (.xyz)";
        QTest::newRow("exclamation sorts before") << "Achtung!" << "Achtung!";
        QTest::newRow("digit sorts after") << "Fehler 5" << "Fehler 5.";
        QTest::newRow("umlaut sorts after") << "ungültig" << "ungültig.";
        QTest::newRow("empty") << "" << "";
    }
    void errorBoxText() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(runtime::ErrorBoxText(text.toStdString())), shown);
    }

    void applicationTitleIsTheProgramNameCapitalised() {
        QCOMPARE(platform::ApplicationTitle("/usr/bin/Project1"), std::string("Project1"));
        QCOMPARE(platform::ApplicationTitle("/opt/x/PROJECT1.EXE"), std::string("Project1"));
        QCOMPARE(platform::ApplicationTitle("my.TOOL.bin"), std::string("my"));
    }
};

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
