#pragma once
// The display controller link: the PCD8544's write-only serial interface spoken over the port lines.
//
// Display geometry: 84 columns (X 0..83) by 6 banks (Y 0..5) of 8 pixel rows. A display data byte fills
// the 8 pixels of one column in one bank, bit 0 at the top; a set bit is dark in normal mode. The
// controller runs in horizontal addressing, so consecutive data bytes go left to right, then on to the
// next bank. The link keeps no copy of the controller's address.

#include <cstdint>

inline constexpr int LcdColumns = 84;
inline constexpr int LcdBanks = 6;
inline constexpr int LcdRows = LcdBanks * 8;

// Command bytes, the full set the system sends. Under "extended" the H bit must be 1.
inline constexpr std::uint8_t CmdFunctionSetExtended = 0x21;  // active, horizontal addressing, H = 1
inline constexpr std::uint8_t CmdSetVop = 0x80;               // extended: OR operating voltage 0..127
inline constexpr std::uint8_t CmdBias = 0x10;                 // extended: OR bias system 0..7
inline constexpr std::uint8_t CmdFunctionSetBasic = 0x20;     // active, horizontal addressing, H = 0
inline constexpr std::uint8_t CmdDisplayAllOn = 0x09;         // display control: all segments on
inline constexpr std::uint8_t CmdDisplayBlank = 0x08;         // display control: blank
inline constexpr std::uint8_t CmdDisplayNormal = 0x0C;        // display control: RAM shown, set bit dark
inline constexpr std::uint8_t CmdSetX = 0x80;                 // OR column 0..83
inline constexpr std::uint8_t CmdSetY = 0x40;                 // OR bank 0..5

// The module's contrast, sent by the start-up: the operating voltage V_LCD = 3.06 V + Vop * 0.06 V, and
// the bias system (bias ratio n = 7 - bias). Modules differ in the voltage their glass needs, so the
// program main may change both before the start-up runs; each is masked to its field when sent.
inline constexpr std::uint8_t LcdDefaultVop = 0x42;  // about 7.0 V
inline constexpr std::uint8_t LcdDefaultBias = 3;    // 1/8, the bias for the 1:48 multiplex
inline constexpr std::uint8_t LcdLargestVop = 0x7F;
inline constexpr std::uint8_t LcdLargestBias = 7;
// The operating voltage that `vop` sets, in volts.
constexpr double LcdVoltage(int vop) { return 3.06 + vop * 0.06; }

inline constexpr std::uint8_t CmdTemperature = 0x04;  // extended: OR temperature coefficient 0..3
inline constexpr std::uint8_t LcdLargestTemperature = 3;

extern std::uint8_t LcdVop;
extern std::uint8_t LcdBias;

// Length of the reset pulse.
inline constexpr unsigned LcdResetMilliseconds = 150;

// Clocks the 8 bits of b out, most significant first: 24 port writes.
void LcdShiftOut(std::uint8_t b);
// Sends b as a command: 27 port writes.
void LcdCommand(std::uint8_t b);
// Sends b as display data: 27 port writes.
void LcdData(std::uint8_t b);
// The reset pulse, with its 150 ms blocking wait.
void LcdReset();
// The same pulse in two halves, for a caller with other work to do while the display is held in
// reset: LcdResetBegin drives RES low; LcdResetEnd waits for what is left of the 150 ms, counted from
// that write, then drives RES high. Between the two the port must not be written.
void LcdResetBegin();
void LcdResetEnd();
// Sets the RAM address to column x, bank y; both are masked to their fields, not range-checked.
void LcdGotoXY(std::uint8_t x, std::uint8_t y);
// Writes zero to the whole display RAM. Leaves the address where the last byte put it.
void LcdClear();
// "Clear LCD": the display cleared, its address back at the top-left.
void LcdClearHome();
// Every line low, the value before the first reset pulse: what the start-up writes before LcdInit.
void LcdLinesLow();
// The start-up sequence: reset, set-up, clear, normal mode, top-left address.
void LcdInit();
// The same sequence in two halves around the reset pulse: LcdInitBegin is LcdResetBegin, LcdInitEnd
// the rest, from LcdResetEnd on.
void LcdInitBegin();
void LcdInitEnd();
