// The program main: answer --help and --version, choose the port device and the display's contrast,
// make sure there is a display to open the window on, create the main window (which initialises the
// display), run the message loop. The exit procedures run when the process ends.

#include <QApplication>
#include <QIcon>

#include <exception>
#include <iostream>
#include <memory>

#include "Unit1.h"
#include "devices/LostBytesExit.h"
#include "devices/PortChoice.h"
#include "display/PortLines.h"
#include "emulator/port/EmulatorPort.h"
#include "emulator/view/SimulatorWindow.h"
#include "platform/application/GraphicalSession.h"
#include "platform/application/HandlerGuard.h"
#include "platform/application/HelpAndVersion.h"
#include "platform/application/QtGermanTexts.h"
#include "platform/application/SignalQuit.h"
#include "runtime/EscapedForMessage.h"
#include "runtime/StandardDescriptors.h"
#include "setup/PortDevices.h"
#include "setup/StartSettings.h"

namespace {

// Lives until after the exit procedures, which write the port one last time.
std::unique_ptr<devices::PortDevice> portDevice;

}  // namespace

int main(int argc, char* argv[]) {
    runtime::OpenClosedStandardDescriptors();
    if (const auto answer = platform::CommandLineAnswer(argc, argv)) {
        std::cout << *answer << std::flush;
        return std::cout ? 0 : 1;
    }
    // Read before anything is said or opened: a bad value leaves no note and no trace file behind.
    setup::PortSetting port;
    try {
        port = setup::ReadPortSetting();
        setup::TakeContrastSettings();
    } catch (const setup::BadStartSetting& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    const devices::PortChoice& choice = port.choice;
    // Before the port device is made: a trace file is not even created for a window that cannot open.
    if (platform::LacksGraphicalSession(argc, argv)) {
        std::cerr << platform::NoGraphicalSessionError() << '\n';
        return 1;
    }
    const auto refusedPort = [](const std::exception& error) {
        // The message names a path taken from LCD_PORT.
        std::cerr << "Project1: " << runtime::EscapedForMessage(error.what()) << '\n';
        return 2;
    };
    setup::CheckedPortDevices checkedPort;
    try {
        checkedPort = setup::CheckPortDevices(choice);
    } catch (const std::exception& error) {
        return refusedPort(error);
    }
    // Between the check of the port devices and the opening of their files: a window system that does
    // not answer leaves the files as they were.
    platform::ExitWhenNoWindowCanOpen();
    QApplication app(argc, argv);
    platform::StopExitWhenNoWindowCanOpen();
    // Only now is it true that the display will be shown in the simulator window.
    if (const std::string notice = devices::PortChoiceNotice(choice); !notice.empty()) {
        std::cerr << notice << '\n';
    }
    emulator::EmulatorPort* emulated = nullptr;
    try {
        setup::MadePortDevice made = setup::MakePortDevice(std::move(checkedPort));
        portDevice = std::move(made.device);
        emulated = made.emulator;
    } catch (const std::exception& error) {
        return refusedPort(error);
    }
    devices::InstallPortDevice(LptDataPort, portDevice.get());
    devices::FailExitWhenPortBytesLost();

    // Before the window: the start-up's error box is one of Qt's dialogs.
    const QString translations = platform::QtTranslationsFolder();
    const bool germanQtTexts = platform::InstallQtGermanTexts(translations);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/project1-lcd.png")));
    // Ties the windows to the installed menu entry, so that desktops show its name and icon for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("project1-lcd"));
    platform::QuitOnTerminationSignals();

    TForm1 Form1;
    // Said after the start-up, whose words about the port come first.
    if (!germanQtTexts) {
        std::cerr << "Project1: Qt's German texts (" << translations.toStdString()
                  << "/qtbase_de.qm, package qt6-translations-l10n) are missing; its dialogs speak English\n";
    }
    if (platform::TerminationRequested()) return 0;
    Form1.show();

    std::unique_ptr<emulator::SimulatorWindow> simulator;
    if (emulated != nullptr) {
        simulator = std::make_unique<emulator::SimulatorWindow>(emulated->Display());
        platform::AddAfterHandler([window = simulator.get()] { window->Refresh(); });
        simulator->ShowBeside(Form1);
    }
    return app.exec();
}
