#pragma once
// lcdtool's sending commands: what a script sends to the display through the same link, font, cursor,
// conversion and frame transfer as Project1's window, on the port LCD_PORT names (SendPort.h).
//   init      the window's start-up sequence
//   clear     what "Clear LCD" sends
//   text      keys typed from a cell of the 14 x 6 grid, as into the window's input box
//   picture   a picture file as "Bild laden", "Bild > S/W" and "Bild >LCD" send it, or dithered; with
//             --fast the same frame in a third of the port writes (display/ChangedFrames.h)
// None of them resets the display or writes the exit's 0x00 unless asked, so each goes on from the
// state the last one left.

#include <string>
#include <vector>

namespace lcdtool {

// Each runs its command with its arguments and returns its exit status; throws BadArguments
// (Arguments.h) for arguments that do not fit, setup::BadStartSetting or UnusableSetting (SendPort.h)
// for a setting it cannot take, and an exception with one line for the user when it cannot do its work
// (CommandLine.h).
int SendInit(const std::vector<std::string>& args);
int SendClear(const std::vector<std::string>& args);
int SendText(const std::vector<std::string>& args);
int SendPicture(const std::vector<std::string>& args);

}  // namespace lcdtool
