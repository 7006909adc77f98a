#pragma once
// The port bytes of one frame transfer (clear, then a full frame of a test picture), recorded once.

#include <cstdint>
#include <vector>

const std::vector<std::uint8_t>& FrameTransferStream();
