#pragma once
// What the display shows, as text (48 lines of 84 characters, '#' dark, '.' light) or as a PNG picture
// in the simulator window's look.

#include <string>

#include "emulator/model/Pcd8544.h"
#include "picture/ResultImage.h"

namespace lcdtool {

std::string ScreenText(const emulator::Pcd8544& display);

// Each pixel a `scale` × `scale` cell on the glass, its ink one pixel short of the cell as the simulator
// paints it (at scale 1 every pixel is its cell). Returns false when the file cannot be written.
bool WriteScreenPng(const emulator::Pcd8544& display, int scale, const std::string& path);

// The same for a result image as the display shows it once it is sent: a black pixel dark.
bool WriteScreenPng(const ResultPixels& image, int scale, const std::string& path);

}  // namespace lcdtool
