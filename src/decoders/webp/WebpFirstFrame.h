#pragma once
// An animated WebP's first frame, found by libwebp's demuxer in the whole file (animations are small;
// libwebp's animation decoder would hold the whole canvas, this holds only the file).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoders/webp/WebpCanvas.h"

namespace decoders::webp {

struct WebpFrame {
    WebpCanvas canvas;
    bool hasAlpha = false;     // the frame's own
    std::size_t offset = 0;    // its bitstream within the file
    std::size_t size = 0;
};

// Throws InvalidPicture when the demuxer cannot read the file or it has no frame.
WebpFrame FirstFrame(const std::vector<std::uint8_t>& file);

}  // namespace decoders::webp
