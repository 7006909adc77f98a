#include "platform/application/GraphicalSession.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace platform {
namespace {

// What both lines offer instead of the window.
constexpr const char* WithoutWindow =
    "to run without a window and trace the port instead: LCD_PORT=trace:FILE QT_QPA_PLATFORM=offscreen Project1";

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The platform asked for on the command line or in the environment; empty for Qt's default.
std::string_view ChosenPlatform(int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") return argv[i + 1];
    }
    const char* setting = std::getenv("QT_QPA_PLATFORM");
    return setting != nullptr ? setting : "";
}

// An entry is a plugin name, maybe followed by ":" and the plugin's options.
bool NeedsDisplayServer(std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find(':'));
    return name.empty() || name == "xcb" || name.starts_with("wayland");
}

// The handler that was installed before ours: Qt's own, or a test's.
QtMessageHandler outerHandler = nullptr;

void NoWindowHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (outerHandler != nullptr) {
            outerHandler(type, context, message);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        }
        return;
    }
    // Qt's own text here suggests reinstalling the program; the warnings before it say what is wrong.
    std::cerr << "Project1: no window can be opened (Qt's messages above say why); " << WithoutWindow << std::endl;
    // Nothing of the program's runs yet that an ordinary exit would have to finish, and Qt is half
    // constructed: its clean-up at exit must not run.
    std::_Exit(1);
}

}  // namespace

void ExitWhenNoWindowCanOpen() { outerHandler = qInstallMessageHandler(NoWindowHandler); }

void StopExitWhenNoWindowCanOpen() { qInstallMessageHandler(outerHandler); }

bool LacksGraphicalSession(int argc, const char* const* argv) {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return false;
    const std::string_view platforms = ChosenPlatform(argc, argv);
    for (std::size_t start = 0;;) {
        const std::size_t end = platforms.find(';', start);
        if (!NeedsDisplayServer(platforms.substr(start, end == platforms.npos ? platforms.npos : end - start))) {
            return false;
        }
        if (end == platforms.npos) return true;
        start = end + 1;
    }
}

std::string NoGraphicalSessionError() {
    return std::string("Project1: needs a graphical session, and neither DISPLAY nor WAYLAND_DISPLAY is set; ") +
           WithoutWindow;
}

}  // namespace platform
