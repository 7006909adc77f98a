#pragma once
// Whether the window can open at all. Qt's window-system plugins for X11 and Wayland end the process
// with an abort (and a core dump) when they find no display; the program says instead, in one line, what
// it needs, before it opens anything.

#include <string>

namespace platform {

// True when the platform plugin that Qt would choose (from "-platform NAME" among the arguments,
// otherwise from QT_QPA_PLATFORM, otherwise its default) needs a display server, and neither DISPLAY
// nor WAYLAND_DISPLAY names one. A list such as "wayland;xcb" needs one only when all of its entries
// do; plugins that need none (offscreen, minimal, vnc, linuxfb, eglfs, ...) never do.
bool LacksGraphicalSession(int argc, const char* const* argv);

// The line that says so, with the way to run without a window.
std::string NoGraphicalSessionError();

// From the first call to the second: when Qt finds no window system it can use after all (DISPLAY names
// a server that does not answer, say), it ends the process with status 1 and one line of the program's
// own after Qt's messages of why, instead of its abort with a core dump. Around the construction of the
// QApplication, which is where Qt gives up.
void ExitWhenNoWindowCanOpen();
void StopExitWhenNoWindowCanOpen();

}  // namespace platform
