#include "display/LcdLink.h"

#include "display/PortLines.h"
#include "platform/runtime/Sleep.h"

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

void PutLine(std::uint8_t line, bool high) {
    PortImage = static_cast<std::uint8_t>((PortImage & ~line) | (high ? line : 0));
    PortOut(PortImage);
}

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

void LcdShiftOut(std::uint8_t b) {
    for (int bit = 0; bit < 8; ++bit) {
        ClearLines(LineSclk);
        // The data line changes only while the clock is low, so it is stable at the rising edge. It is
        // set from the bit without a branch: a branch on picture data is mispredicted about every
        // other bit, which costs more than the port write itself.
        PutLine(LineSdin, (b & 0x80) != 0);
        b = static_cast<std::uint8_t>(b << 1);
        SetLines(LineSclk);
    }
}

void LcdCommand(std::uint8_t b) { SendFramed(false, b); }

void LcdData(std::uint8_t b) { SendFramed(true, b); }

void LcdReset() {
    PortImage = 0xE8;  // RES low, SCE high, lines 5 to 7 high, SCLK, SDIN and D/C low
    PortOut(PortImage);
    platform::Sleep(LcdResetMilliseconds);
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

void LcdInit() {
    LcdReset();
    for (std::uint8_t command : {CmdFunctionSetExtended, CmdSetVop, CmdBias, CmdFunctionSetBasic,
                                 CmdDisplayAllOn}) {
        LcdCommand(command);
    }
    LcdClear();  // shown with all segments on, so the old contents are never seen half-cleared
    LcdCommand(CmdDisplayBlank);
    LcdCommand(CmdDisplayNormal);
    LcdGotoXY(0, 0);
}
