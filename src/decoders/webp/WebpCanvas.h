#pragma once
// Where the decoded bitstream lies on the picture: a still file's bitstream is the whole picture; an
// animation's first frame may cover only part of its canvas, the rest transparent.

#include <cstdint>

namespace decoders::webp {

struct WebpCanvas {
    int width = 0;  // the picture's, as shown
    int height = 0;
    int frameLeft = 0;  // the bitstream's place and size on it
    int frameTop = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    bool FrameCoversAll() const {
        return frameLeft == 0 && frameTop == 0 && frameWidth == width && frameHeight == height;
    }
};

}  // namespace decoders::webp
