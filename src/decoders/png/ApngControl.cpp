/*
 * Turns the raw data of acTL and fcTL into structures whose values have been held against the
 * format's limits, or nullopt. The data comes without a length, so the caller must pass at least
 * AnimationControlBytes or FrameControlBytes.
 */
#include "decoders/png/ApngControl.h"

#include "decoders/png/ApngChunks.h"

namespace decoders::png {
namespace {

constexpr std::uint32_t LargestNumber = 0x7FFFFFFFu;  // PNG's four-byte numbers stop at 2^31 - 1

}  // namespace

std::optional<AnimationControl> AnimationControlOf(const unsigned char* data) {
    const AnimationControl control{Uint32At(data), Uint32At(data + 4)};
    if (control.frames == 0 || control.frames > LargestNumber || control.plays > LargestNumber) return std::nullopt;
    return control;
}

std::optional<FrameControl> FrameControlOf(const unsigned char* data, std::uint64_t canvasWidth,
                                           std::uint64_t canvasHeight) {
    FrameControl control;
    control.sequence = Uint32At(data);
    control.width = Uint32At(data + 4);
    control.height = Uint32At(data + 8);
    control.x = Uint32At(data + 12);
    control.y = Uint32At(data + 16);
    control.delayMs = DelayMs(Uint16At(data + 20), Uint16At(data + 22));
    const unsigned disposal = data[24], blend = data[25];
    // The sums are of 64-bit fields and cannot wrap: on a canvas 100 wide, x 90 with width 10 fits
    // and x 91 does not.
    if (control.sequence > LargestNumber || control.width == 0 || control.height == 0 ||
        control.x + control.width > canvasWidth || control.y + control.height > canvasHeight || disposal > 2 ||
        blend > 1) {
        return std::nullopt;
    }
    control.disposal = static_cast<Disposal>(disposal);
    control.blend = static_cast<Blend>(blend);
    return control;
}

int DelayMs(std::uint16_t numerator, std::uint16_t denominator) {
    const std::uint32_t per = denominator == 0 ? 100 : denominator;
    // Half the divisor rounds to the nearest: 1/30 gives (1000 + 15) / 30 = 33.
    return static_cast<int>((std::uint32_t{numerator} * 1000 + per / 2) / per);
}

}  // namespace decoders::png
