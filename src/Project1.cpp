// The program main: choose the port device, create the main window (which initialises the display),
// run the message loop. The exit procedures run when the process ends.

#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

#include "Unit1.h"
#include "display/PortLines.h"
#include "platform/port/EmulatorPort.h"
#include "platform/port/EscapedForMessage.h"
#include "platform/port/LostBytesExit.h"
#include "platform/port/PortChoice.h"
#include "platform/port/PortDevices.h"
#include "platform/runtime/StandardDescriptors.h"
#include "platform/window/HandlerGuard.h"
#include "platform/window/SignalQuit.h"
#include "platform/window/SimulatorWindow.h"

namespace {

// Lives until after the exit procedures, which write the port one last time.
std::unique_ptr<platform::PortDevice> portDevice;

// Right of the main window where the screen has room for it, otherwise below it; always on the screen.
void ShowSimulatorBeside(platform::SimulatorWindow& simulator, const QWidget& form) {
    constexpr int Gap = 16;
    const QRect frame = form.frameGeometry();
    QPoint at(frame.right() + Gap, frame.top());
    if (const QScreen* screen = form.screen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = simulator.frameGeometry().size();
        if (at.x() + size.width() > room.right()) at = QPoint(frame.left(), frame.bottom() + Gap);
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    }
    simulator.move(at);
    simulator.show();
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::OpenClosedStandardDescriptors();
    const char* setting = std::getenv("LCD_PORT");
    const auto choice = platform::ParsePortChoice(setting, access(platform::DefaultParport, F_OK) == 0);
    if (!choice) {
        std::cerr << platform::PortChoiceError(setting) << '\n';
        return 2;
    }
    if (const std::string notice = platform::PortChoiceNotice(*choice); !notice.empty()) {
        std::cerr << notice << '\n';
    }
    try {
        portDevice = platform::MakePortDevice(*choice);
    } catch (const std::exception& error) {
        // The message names a path taken from LCD_PORT.
        std::cerr << "Project1: " << platform::EscapedForMessage(error.what()) << '\n';
        return 2;
    }
    platform::InstallPortDevice(LptDataPort, portDevice.get());
    platform::FailExitWhenPortBytesLost();

    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/project1-lcd.png")));
    // Ties the windows to the installed menu entry, so that desktops show its name and icon for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("project1-lcd"));
    platform::QuitOnTerminationSignals();

    TForm1 Form1;
    if (platform::TerminationRequested()) return 0;
    Form1.show();

    std::unique_ptr<platform::SimulatorWindow> simulator;
    if (auto* emulator = dynamic_cast<platform::EmulatorPort*>(portDevice.get())) {
        simulator = std::make_unique<platform::SimulatorWindow>(emulator->Display());
        platform::AddAfterHandler([window = simulator.get()] { window->Refresh(); });
        ShowSimulatorBeside(*simulator, Form1);
    }
    return app.exec();
}
