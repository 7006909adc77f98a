/*
 * Builds a fixed black-and-white pattern and captures the port bytes of sending it, each on first
 * use and then kept. The first recording ends by installing the standing port, so it must not
 * happen while another InstalledPort is meant to stay in effect.
 */
#include "FrameStream.h"

#include "CountingPort.h"
#include "display/PortLines.h"
#include "picture/FrameTransfer.h"

namespace {

class RecordingPort final : public devices::PortDevice {
public:
    void Write(std::uint8_t value) override { bytes.push_back(value); }
    std::vector<std::uint8_t> bytes;
};

}  // namespace

const ResultPixels& FramePicture() {
    static const ResultPixels picture = [] {
        ResultPixels pixels;
        for (int y = 0; y < ResultHeight; ++y) {
            for (int x = 0; x < ResultWidth; ++x) {
                // Along the top row x = 0 gives 0, black; x = 1 gives 7 % 5 = 2, white.
                pixels[y * ResultWidth + x] = (x * 7 + y * 3 + x * y) % 5 < 2 ? ColourBlack : ColourWhite;
            }
        }
        return pixels;
    }();
    return picture;
}

const std::vector<std::uint8_t>& FrameTransferStream() {
    static const std::vector<std::uint8_t> stream = [] {
        RecordingPort recorder;
        {
            InstalledPort installed(recorder);
            PortImage = 0xF8;
            LcdSendFrame(FramePicture());
        }
        return recorder.bytes;
    }();
    return stream;
}
