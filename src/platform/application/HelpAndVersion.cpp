/*
 * Compares a lone argument with the two known questions and returns the matching text, or nothing
 * so that the program starts.
 */
#include "platform/application/HelpAndVersion.h"

#include <string_view>

namespace platform {
namespace {

// The adjacent literals form one string that already ends in a newline, so whoever prints it need
// not add one.
constexpr const char* Help =
    "Usage: Project1 [Qt's options]\n"
    "       Project1 --help | --version\n"
    "\n"
    "Drives an 84 x 48 pixel PCD8544 LCD on the data lines of the parallel port: text typed into the\n"
    "window appears on the display at once, pictures are turned black and white and sent to it. The\n"
    "window speaks German. It needs a graphical session; without one, LCD_PORT=trace:FILE\n"
    "QT_QPA_PLATFORM=offscreen runs it without a window, writing the port bytes to FILE.\n"
    "\n"
    "Environment:\n"
    "  LCD_PORT   what answers at the port: auto (the default: /dev/parport0, or the simulator window\n"
    "             without it), sim, ppdev:PATH, io:ADDRESS (the port's data register written\n"
    "             directly, as root), trace:FILE, vcd:FILE, or several of them but auto joined\n"
    "             with + (e.g. ppdev:/dev/parport0+sim)\n"
    "  LCD_VOP    the display's operating voltage (contrast), 0 to 127, decimal or 0x hexadecimal;\n"
    "             default 0x42\n"
    "  LCD_BIAS   the display's bias system, 0 to 7; default 3\n"
    "\n"
    "More in the README: /usr/share/doc/project1-lcd/ when installed, README.md in the sources.\n";

}  // namespace

std::optional<std::string> CommandLineAnswer(int argc, const char* const* argv) {
    // argc counts the program name, so 2 means exactly one argument, and argv[1] is read only
    // after this check. With `--help -platform offscreen` argc is 4 and there is no answer.
    if (argc != 2) return std::nullopt;
    const std::string_view argument = argv[1];
    if (argument == "--help") return Help;
    // PROJECT1_VERSION has to be a macro for a string literal, because it is joined to its
    // neighbours at compile time.
    if (argument == "--version") return "Project1 " PROJECT1_VERSION "\n";
    return std::nullopt;
}

}  // namespace platform
