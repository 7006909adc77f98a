#pragma once
// `lcdtool contrast`: finding a module's contrast in a terminal. Starts the display up with LCD_VOP and
// LCD_BIAS, shows a test pattern that shows a too light and a too dark setting alike (a ramp of gray
// dithers and fine lines), and lets the keys step Vop (up, down; page up and down by 8), the bias
// system (left, right) and the temperature coefficient (t, T), each step sent at once and shown with
// its voltage. Enter prints the settings to use; Escape, Ctrl+C or the end of the input put back
// those it started with.

#include <string>
#include <vector>

namespace lcdtool {

// Refuses with one line and status 2 where its input or output is no terminal.
int Contrast(const std::vector<std::string>& args);

}  // namespace lcdtool
