#include "FrameStream.h"

#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "platform/port/PortIo.h"

namespace {

class RecordingPort final : public platform::PortDevice {
public:
    void Write(std::uint8_t value) override { bytes.push_back(value); }
    std::vector<std::uint8_t> bytes;
};

}  // namespace

const std::vector<std::uint8_t>& FrameTransferStream() {
    static const std::vector<std::uint8_t> stream = [] {
        RecordingPort recorder;
        platform::InstallPortDevice(LptDataPort, &recorder);
        PortImage = 0xF8;
        LcdCommand(CmdFunctionSetBasic);
        LcdCommand(CmdDisplayNormal);
        LcdClear();
        LcdGotoXY(0, 0);
        for (int bank = 0; bank < LcdBanks; ++bank) {
            for (int x = 0; x < LcdColumns; ++x) LcdData(static_cast<std::uint8_t>(x * 37 + bank));
            LcdGotoXY(0, static_cast<std::uint8_t>(bank + 1));
        }
        platform::InstallPortDevice(LptDataPort, nullptr);
        return recorder.bytes;
    }();
    return stream;
}
