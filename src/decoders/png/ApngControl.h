#pragma once
// What an animated PNG's control chunks say: acTL, how many frames it has and how often it asks to be
// played; fcTL, where a frame lies on the canvas, how long it shows, how it is laid over the canvas and
// what becomes of its region before the next frame.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace decoders::png {

struct AnimationControl {
    std::uint32_t frames = 1;
    std::uint32_t plays = 1;  // 0 for ever
};

// What becomes of the frame's region once it has shown.
enum class Disposal : std::uint8_t {
    None,        // stays as drawn
    Background,  // cleared to transparent black
    Previous,    // back to what it was before the frame was drawn
};

// How the frame's pixels meet the canvas.
enum class Blend : std::uint8_t {
    Source,  // replace it, opacity and all
    Over,    // laid over it by their opacity
};

struct FrameControl {
    std::uint32_t sequence = 0;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t x = 0;  // the region's left column on the canvas
    std::uint64_t y = 0;  // and its top row
    int delayMs = 0;
    Disposal disposal = Disposal::None;
    Blend blend = Blend::Source;
};

inline constexpr std::size_t AnimationControlBytes = 8;
inline constexpr std::size_t FrameControlBytes = 26;

// acTL's data; nullopt for what the format does not allow: no frames, a number beyond 2^31 - 1.
std::optional<AnimationControl> AnimationControlOf(const unsigned char* data);

// fcTL's data for a canvas of canvasWidth x canvasHeight; nullopt for an empty region, one that is not
// wholly on the canvas, numbers beyond 2^31 - 1 and operations the format does not know.
std::optional<FrameControl> FrameControlOf(const unsigned char* data, std::uint64_t canvasWidth,
                                           std::uint64_t canvasHeight);

// A delay of numerator / denominator seconds in milliseconds, rounded; a denominator of 0 stands for
// 100, hundredths of a second.
int DelayMs(std::uint16_t numerator, std::uint16_t denominator);

}  // namespace decoders::png
