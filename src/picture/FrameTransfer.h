#pragma once
// Sending the result image to the display: one data byte per column and bank, in the display's own
// layout, so the display shows the image pixel for pixel.

#include <cstdint>

#include "picture/ResultImage.h"

// Bit k (0 at the top) is set when pixel (column, 8 * bank + k) is exactly black; any other colour
// value is light.
std::uint8_t FrameByte(const ResultPixels& image, int bank, int column);

// Clears the display, then sends the 504 frame bytes bank by bank from the top-left corner, and leaves
// the address at the top-left corner. The clear comes first so that old contents never mix with the
// new frame.
void LcdSendFrame(const ResultPixels& image);
