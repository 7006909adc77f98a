#pragma once
// `lcdtool serve`: the display as a status screen that LCDproc's clients drive. Claims the port that
// LCD_PORT names, starts the display up (with LCD_VOP and LCD_BIAS), serves LCDproc's client protocol
// on --listen ADDRESS:PORT (127.0.0.1:13666 by default) until SIGTERM, SIGINT or SIGHUP, and ends with
// the exit's 0x00, as Project1 does.

#include <string>
#include <vector>

namespace lcdtool {

// Throws as the sending commands do (SendCommands.h); std::runtime_error when it cannot listen.
int Serve(const std::vector<std::string>& args);

}  // namespace lcdtool
