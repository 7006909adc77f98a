#pragma once
// Animated PNG files put together from what libpng's writer writes: each frame's image data is that of
// a PNG of the frame's size, as IDAT for the default image and as fdAT chunks for the others, with the
// animation's acTL and fcTL chunks and the sequence numbers as the format has them. The chunks come
// apart, so that a test can damage one of them on purpose (PngFiles.h).

#include <cstdint>
#include <string>
#include <vector>

#include "PngFiles.h"

namespace testing_support {

struct ApngFrame {
    int width = 1;
    int height = 1;
    int x = 0;  // the region's place on the canvas
    int y = 0;
    std::uint16_t delayNumerator = 0;
    std::uint16_t delayDenominator = 1000;
    int disposal = 0;  // 0 none, 1 background, 2 previous
    int blend = 0;     // 0 source, 1 over
    PngSamples samples;  // as for PngFile, of the frame's size
    int dataChunks = 1;  // the chunks its image data is cut into
};

struct Apng {
    PngLayout layout;  // the canvas's size, every frame's sample format, palette and transparency
    std::vector<ApngFrame> frames;
    // The default image, of the canvas's size, when it is no frame; without it the first frame is the
    // default image.
    PngSamples defaultImage;
    std::uint32_t plays = 0;
};

// The file's chunks after its signature, IEND last.
std::vector<PngChunk> ApngChunks(const Apng& animation);
std::string ApngFile(const Apng& animation);

// The 26 bytes of an fcTL chunk.
std::string FrameControlData(std::uint32_t sequence, const ApngFrame& frame);

// `count` samples of a pixel of `channels` samples, repeated.
PngSamples Repeated(std::size_t count, const PngSamples& pixel);

}  // namespace testing_support
