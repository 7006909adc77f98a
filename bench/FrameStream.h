#pragma once
// A test picture for the display and the port bytes of its frame transfer, recorded once.

#include <cstdint>
#include <vector>

#include "picture/ResultImage.h"

// An 84 x 48 black-and-white picture with both kinds of pixel in every frame byte.
const ResultPixels& FramePicture();

// The port bytes of LcdSendFrame(FramePicture()), starting from the lines as the reset pulse leaves
// them (0xF8).
const std::vector<std::uint8_t>& FrameTransferStream();
