#pragma once
// The result image as the display holds it: its 504 frame bytes, for a sender of whole frames
// (display/ChangedFrames.h).

#include "display/LcdFrame.h"
#include "picture/ResultImage.h"

// Byte bank * 84 + column is FrameByte(image, bank, column): the bytes "Bild >LCD" sends, in its order.
LcdFrame ResultFrame(const ResultPixels& image);
