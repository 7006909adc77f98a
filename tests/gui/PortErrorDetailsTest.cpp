// The details of "Priviligierte Instruktion" in the error box are German, worded from what the refusing
// device reported: the real ppdev devices through the real window, and every cause the devices report,
// while the box's text and the devices' English line on stderr stay as they were.

#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "devices/JoinedPort.h"
#include "devices/PortIo.h"
#include "devices/PortRefusal.h"
#include "devices/PpdevPort.h"
#include "display/PortLines.h"
#include "platform/application/GermanPortDetails.h"
#include "platform/application/GermanSystemErrors.h"

using devices::PortRefusal;

// Lets a PortRefusal travel through a QTest data column and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(devices::PortRefusal)

namespace {

// The stderr of the program while it lives.
class CapturedStderr {
public:
    // Swapping the buffer hands back the previous one, which old_ keeps. text_ is declared before
    // old_, so it already exists when its buffer is taken here.
    CapturedStderr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    // Runs before text_ is destroyed, so std::cerr never points at a dead buffer, even when a
    // failed check returns early from the test.
    ~CapturedStderr() { std::cerr.rdbuf(old_); }
    // A copy would put the old buffer back a second time, possibly while the first object still
    // captures.
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;
    QString Text() const { return QString::fromStdString(text_.str()); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// Begins with the colon because the test puts the device path in front, which differs from run to
// run.
const QString NoNode = QStringLiteral(
    ": Öffnen: Datei oder Verzeichnis nicht gefunden (kein Parallelport oder ppdev nicht geladen: "
    "modprobe parport_pc ppdev)");
const QString NotPpdev = QStringLiteral(
    "/dev/null: Belegen (PPCLAIM): Unpassender IOCTL (I/O-Control) für das Gerät (kein ppdev-Gerät eines "
    "Parallelports)");

}  // namespace

// QObject has to be the first base for moc. The members used but not declared here, such as form,
// port, texts and details, come from the fixture.
class PortErrorDetailsTest : public QObject, testing_support::WindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so both rows of
    // the window test start from a new SetUp.
    void init() {
        SetUp();
        QVERIFY(folder_.isValid());
    }
    void cleanup() {
        form.reset();
        // Replaces the device the test installed, which was a local of the test function. Qt Test
        // runs cleanup after a failed check too, so the next row doesn't inherit it.
        devices::InstallPortDevice(LptDataPort, port.get());
        TearDown();
    }

    // The start-up and every click that writes the port show the box; its details speak German, and
    // a joined port's refusing devices each have their line, in the order of LCD_PORT.
    void theWindowsBoxHasGermanDetailsAndStderrKeepsTheEnglishLine_data() {
        QTest::addColumn<bool>("joined");
        QTest::newRow("ppdev") << false;
        QTest::newRow("ppdev joined with ppdev") << true;
    }
    void theWindowsBoxHasGermanDetailsAndStderrKeepsTheEnglishLine() {
        QFETCH(bool, joined);
        // Nothing creates this file in the temporary folder, so opening it fails with ENOENT
        // whether or not the machine has a parallel port.
        const QString missing = folder_.filePath(QStringLiteral("parport0"));
        std::vector<std::unique_ptr<devices::PortDevice>> devices;
        devices.push_back(std::make_unique<devices::PpdevPort>(missing.toStdString()));
        // /dev/null can be opened but doesn't know PPCLAIM, so this device fails one step later
        // than the first, with ENOTTY.
        if (joined) devices.push_back(std::make_unique<devices::PpdevPort>("/dev/null"));
        devices::JoinedPort device(std::move(devices));
        // Must come before ShowForm, because the start-up already writes to the port.
        devices::InstallPortDevice(LptDataPort, &device);
        // The line break stands only between two devices' lines: one device gives a single line
        // without one at the end.
        const QString expected = missing + NoNode + (joined ? "\n" + NotPpdev : QString());

        // Capturing starts before the window is shown so that the start-up's messages are
        // included.
        const CapturedStderr stderrText;
        ShowForm();
        QTest::mouseClick(form->ButtonClearDisplay, Qt::LeftButton);
        // One box comes from the start-up and one from the click.
        QCOMPARE(texts, QStringList({"Priviligierte Instruktion.", "Priviligierte Instruktion."}));
        QCOMPARE(details, QStringList({expected, expected}));
        QVERIFY2(stderrText.Text().contains(missing + ": open: No such file or directory (no parallel port"),
                 qPrintable(stderrText.Text()));
        // Comparing with joined also proves that the claim line is absent when only the first
        // device is installed.
        QCOMPARE(stderrText.Text().contains("/dev/null: claim (PPCLAIM): Inappropriate ioctl for device"), joined);
    }

    // Every cause a device reports, worded from its data alone.
    void eachRefusalIsWordedInGerman_data() {
        QTest::addColumn<PortRefusal>("refusal");
        QTest::addColumn<QString>("line");
        // Fields not named here keep their defaults. Designated initialisers must follow the order
        // in which PortRefusal declares its members.
        auto ppdev = [](PortRefusal::Step step, int error) {
            return PortRefusal{.device = "/dev/parport0", .step = step, .error = error};
        };
        auto direct = [](int error, const char* lockdown) {
            return PortRefusal{.device = "io:0x378",
                               .step = PortRefusal::Step::DirectAccess,
                               .error = error,
                               .lockdown = lockdown,
                               .ppdevNode = "/dev/parport0"};
        };
        auto row = [](const char* name, const PortRefusal& refusal, const char* line) {
            QTest::newRow(name) << refusal << QString::fromUtf8(line);
        };
        // At the open step EACCES and EPERM differ in the system's text but get the same advice
        // about the lp group.
        row("no access", ppdev(PortRefusal::Step::Open, EACCES),
            "/dev/parport0: Öffnen: Keine Berechtigung (kein Zugriff: adduser $USER lp, danach neu anmelden)");
        row("not permitted", ppdev(PortRefusal::Step::Open, EPERM),
            "/dev/parport0: Öffnen: Die Operation ist nicht erlaubt (kein Zugriff: adduser $USER lp, danach neu "
            "anmelden)");
        row("printer driver", ppdev(PortRefusal::Step::Claim, EBUSY),
            "/dev/parport0: Belegen (PPCLAIM): Das Gerät oder die Ressource ist belegt (ein anderer Treiber hält "
            "den Port, meist der Druckertreiber: modprobe -r lp oder ihn sperren (blacklist lp))");
        row("no such address", ppdev(PortRefusal::Step::Claim, ENXIO),
            "/dev/parport0: Belegen (PPCLAIM): Kein solches Gerät oder keine solche Adresse (ein anderer Treiber "
            "hält den Port, meist der Druckertreiber: modprobe -r lp oder ihn sperren (blacklist lp))");
        // No advice belongs to this error at this step, so the line ends without brackets.
        row("no device", ppdev(PortRefusal::Step::Open, ENODEV),
            "/dev/parport0: Öffnen: Kein passendes Gerät gefunden");
        row("write", ppdev(PortRefusal::Step::Write, EIO), "/dev/parport0: Schreiben (PPWDATA): Ein-/Ausgabefehler");
        // The wording follows the cause, not an errno: none is set, and waitedMilliseconds = 1000
        // appears as "nach 1000 ms".
        row("held by another program",
            PortRefusal{.device = "/dev/parport0",
                        .step = PortRefusal::Step::Claim,
                        .cause = PortRefusal::Cause::HeldByAnother,
                        .waitedMilliseconds = 1000},
            "/dev/parport0: Belegen (PPCLAIM): nach 1000 ms noch von einem anderen Programm belegt (das Programm "
            "beenden, das den Port benutzt, dann erneut versuchen)");
        // englishReason is passed on untranslated, inside the brackets.
        row("other",
            PortRefusal{.device = "/dev/parport0",
                        .step = PortRefusal::Step::Claim,
                        .cause = PortRefusal::Cause::Other,
                        .englishReason = "cannot limit the wait: timer_create: Resource temporarily unavailable"},
            "/dev/parport0: Belegen (PPCLAIM): unerwarteter Fehler (cannot limit the wait: timer_create: Resource "
            "temporarily unavailable)");
        // The same EPERM as in the loop below; the named lockdown mode alone changes the advice
        // from gaining rights to using ppdev, since root is refused too.
        row("lockdown", direct(EPERM, "integrity"),
            "io:0x378: direkter Zugriff (ioperm): Die Operation ist nicht erlaubt (die Sperre des Kernels "
            "(lockdown: integrity) verbietet direkten Portzugriff, auch root; stattdessen ppdev:/dev/parport0 "
            "verwenden)");
        // Both values must give the same advice about rights; the first character only picks a
        // distinct row name.
        for (const char* none : {"none", ""}) {
            row(none[0] != '\0' ? "no lockdown" : "lockdown unknown", direct(EPERM, none),
                "io:0x378: direkter Zugriff (ioperm): Die Operation ist nicht erlaubt (direkter Portzugriff braucht "
                "das Recht CAP_SYS_RAWIO: das Programm als root starten oder stattdessen ppdev:/dev/parport0 "
                "verwenden)");
        }
        row("no direct access", direct(ENOSYS, ""),
            "io:0x378: direkter Zugriff (ioperm): Die Funktion ist nicht implementiert (dieser Rechner hat keinen "
            "direkten Portzugriff; stattdessen ppdev:/dev/parport0 verwenden)");
        // Shows the fallback's form: "Systemfehler", the number, then the C library's own text in
        // brackets.
        row("an errno without a German text", ppdev(PortRefusal::Step::Open, 200),
            "/dev/parport0: Öffnen: Systemfehler 200 (Unknown error 200)");
    }
    void eachRefusalIsWordedInGerman() {
        QFETCH(PortRefusal, refusal);
        QFETCH(QString, line);
        // The list holds one refusal, so no line break is expected; joining several lines is
        // covered by the window test.
        QCOMPARE(QString::fromStdString(platform::GermanPortDetails({refusal})), line);
    }

    // Every errno the port devices meet has a German text of its own, not the fallback.
    void theDevicesErrnosAreGerman() {
        for (const int error : {ENOENT, EACCES, EPERM, EBUSY, ENODEV, ENXIO, EIO, ENOTTY, EINVAL, EINTR, ENOSYS,
                                EROFS, EISDIR, ENOTDIR, ELOOP, ENAMETOOLONG, EMFILE, ENFILE, ENOMEM, EAGAIN}) {
            const std::string text = platform::GermanSystemError(error);
            // Recognises the fallback by its first word, as in the row for errno 200. If that word
            // changes, this check would pass without proving anything.
            QVERIFY2(!text.starts_with("Systemfehler"), text.c_str());
        }
    }

private:
    // Shared by all rows and removed with the test object.
    QTemporaryDir folder_;
};

QTEST_MAIN(PortErrorDetailsTest)
#include "PortErrorDetailsTest.moc"
