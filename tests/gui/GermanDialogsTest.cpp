// Qt's own dialogs in German, as the program loads Qt's translations at start whatever the locale: the
// main window's file dialog (Qt's own, not the desktop's) and the error display's message box. Without
// the translation file Qt's texts stay English and nothing fails.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "Unit1.h"
#include "WindowFixture.h"
#include "platform/application/ErrorDisplay.h"
#include "platform/application/QtGermanTexts.h"

namespace {

// What the user reads: the text without its shortcut mark ("Datei&name:" reads "Dateiname:").
QString Shown(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

class GermanDialogsTest : public QObject, testing_support::WindowFixture {
    Q_OBJECT

    // The window's file dialog, open as "Bild laden" opens it (without waiting for the user).
    QFileDialog* OpenFileDialog() {
        ShowForm();
        QFileDialog* dialog = form->OpenDialog1();
        dialog->open();
        if (!QTest::qWaitForWindowExposed(dialog)) return nullptr;
        return dialog;
    }

    QString LabelText(QFileDialog* dialog, const char* name) {
        auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? Shown(label->text()) : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
    }

    QString ButtonText(QFileDialog* dialog, QDialogButtonBox::StandardButton which) {
        auto* box = dialog->findChild<QDialogButtonBox*>();
        QPushButton* button = box ? box->button(which) : nullptr;
        return button ? Shown(button->text()) : QStringLiteral("(no button)");
    }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // First, before any test installs the translation: the English texts here show that the German ones
    // below come from the installed file and not from the test's locale.
    void withoutTheFileQtsTextsStayEnglish() {
        const QTemporaryDir empty;
        QVERIFY(!platform::InstallQtGermanTexts(empty.path()));
        QVERIFY(!platform::InstallQtGermanTexts(empty.filePath(QStringLiteral("missing"))));
        QFileDialog* dialog = OpenFileDialog();
        QVERIFY(dialog);
        QCOMPARE(LabelText(dialog, "lookInLabel"), QString("Look in:"));
        QCOMPARE(ButtonText(dialog, QDialogButtonBox::Cancel), QString("Cancel"));
        QCOMPARE(dialog->windowTitle(), QString("Öffnen"));
        dialog->reject();
    }

    void theFileDialogSpeaksGerman() {
        QVERIFY2(platform::InstallQtGermanTexts(platform::QtTranslationsFolder()),
                 qPrintable(platform::QtTranslationsFolder() + "/qtbase_de.qm does not load"));
        QFileDialog* dialog = OpenFileDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->windowTitle(), QString("Öffnen"));
        QCOMPARE(LabelText(dialog, "lookInLabel"), QString("Suchen in:"));
        QCOMPARE(LabelText(dialog, "fileNameLabel"), QString("Dateiname:"));
        QCOMPARE(LabelText(dialog, "fileTypeLabel"), QString("Dateien des Typs:"));
        QCOMPARE(ButtonText(dialog, QDialogButtonBox::Open), QString("Öffnen"));
        QCOMPARE(ButtonText(dialog, QDialogButtonBox::Cancel), QString("Abbrechen"));
        dialog->reject();
    }

    // The error display's box, with details: its button that opens them.
    void theMessageBoxSpeaksGerman() {
        QVERIFY(platform::InstallQtGermanTexts(platform::QtTranslationsFolder()));
        platform::SetErrorPresenter({});
        QStringList buttons;
        QTimer lookout;  // looks on every pass of an event loop, the box's own among them
        lookout.setInterval(0);
        connect(&lookout, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            lookout.stop();
            for (QAbstractButton* button : box->buttons()) buttons << Shown(button->text());
            box->done(QMessageBox::Ok);
        });
        lookout.start();
        platform::ShowError("Priviligierte Instruktion", "/dev/parport0: Permission denied");
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Details einblenden...", "OK"}));
    }
};

QTEST_MAIN(GermanDialogsTest)
#include "GermanDialogsTest.moc"
