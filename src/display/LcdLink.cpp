#include "display/LcdLink.h"

#include "display/PortLines.h"
#include "runtime/Sleep.h"

#include <initializer_list>

namespace {

// One step of the protocol: change the lines, then write the whole byte.
void SetLines(std::uint8_t mask) {
    PortImage |= mask;
    PortOut(PortImage);
}

void ClearLines(std::uint8_t mask) {
    PortImage &= static_cast<std::uint8_t>(~mask);
    PortOut(PortImage);
}

// When the running reset pulse has lasted its 150 ms.
runtime::WaitClock::time_point resetPulseEnds;

void SendFramed(bool data, std::uint8_t b) {
    if (data) {
        SetLines(LineDc);
    } else {
        ClearLines(LineDc);
    }
    ClearLines(LineSce);
    LcdShiftOut(b);
    SetLines(LineSce);
}

}  // namespace

std::uint8_t LcdVop = LcdDefaultVop;
std::uint8_t LcdBias = LcdDefaultBias;

void LcdShiftOut(std::uint8_t b) {
    // The lines are worked on in a local copy, stored to PortImage before every write: PortOut is
    // compiled elsewhere, so PortImage itself would be read back from memory after every write, and
    // that chain through memory costs more than the write of a fast port device.
    std::uint8_t lines = PortImage;
    auto put = [&lines](unsigned next) {
        lines = static_cast<std::uint8_t>(next);
        PortImage = lines;
        PortOut(lines);
    };
    for (int bit = 0; bit < 8; ++bit) {
        put(lines & ~LineSclk);
        // The data line changes only while the clock is low, so it is stable at the rising edge. It
        // follows the bit without a branch: a branch on picture data is mispredicted about every other
        // bit, which costs more than the port write itself.
        put((lines & ~LineSdin) | ((b & 0x80) != 0 ? LineSdin : 0));
        b = static_cast<std::uint8_t>(b << 1);
        put(lines | LineSclk);
    }
}

void LcdCommand(std::uint8_t b) { SendFramed(false, b); }

void LcdData(std::uint8_t b) { SendFramed(true, b); }

void LcdReset() {
    LcdResetBegin();
    LcdResetEnd();
}

void LcdResetBegin() {
    PortImage = 0xE8;  // RES low, SCE high, lines 5 to 7 high, SCLK, SDIN and D/C low
    PortOut(PortImage);
    // From the moment the write has returned: by then RES is low at the port.
    resetPulseEnds = runtime::WaitClockNow() + std::chrono::milliseconds(LcdResetMilliseconds);
}

void LcdResetEnd() {
    runtime::SleepUntil(resetPulseEnds);
    SetLines(LineRes);  // 0xF8
}

void LcdGotoXY(std::uint8_t x, std::uint8_t y) {
    LcdCommand(static_cast<std::uint8_t>(CmdSetX | (x & 0x7F)));
    LcdCommand(static_cast<std::uint8_t>(CmdSetY | (y & 0x07)));
}

void LcdClear() {
    for (std::uint8_t y = 0; y < LcdBanks; ++y) {
        LcdGotoXY(0, y);
        for (int x = 0; x < LcdColumns; ++x) LcdData(0x00);
    }
}

void LcdClearHome() {
    LcdClear();
    LcdGotoXY(0, 0);
}

void LcdLinesLow() {
    PortImage = 0x00;
    PortOut(PortImage);
}

void LcdInit() {
    LcdInitBegin();
    LcdInitEnd();
}

void LcdInitBegin() { LcdResetBegin(); }

void LcdInitEnd() {
    LcdResetEnd();
    const auto setVop = static_cast<std::uint8_t>(CmdSetVop | (LcdVop & LcdLargestVop));
    const auto setBias = static_cast<std::uint8_t>(CmdBias | (LcdBias & LcdLargestBias));
    for (std::uint8_t command : {CmdFunctionSetExtended, setVop, setBias, CmdFunctionSetBasic, CmdDisplayAllOn}) {
        LcdCommand(command);
    }
    LcdClear();  // shown with all segments on, so the old contents are never seen half-cleared
    LcdCommand(CmdDisplayBlank);
    LcdCommand(CmdDisplayNormal);
    LcdGotoXY(0, 0);
}
