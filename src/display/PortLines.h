#pragma once
// The port lines: the eight data lines of the first parallel port, which carry the display's serial
// interface.
//
// Layers, from the wire up:
//   port lines (this file: PortImage, PortOut)
//   -> controller link (LcdLink.h: shift, D/C, SCE, RES; commands, data, addressing, start-up)
//      and, beside it, runs of bytes in bursts (LcdBurst.h) for the changed-frame sender (ChangedFrames.h)
//   -> text cursor and frame transfer (text/, picture/)
//   -> window (Unit1).
// Every signal toward the display is a bit of PortImage; every change of it is followed by exactly one
// PortOut(PortImage), even when the change left the byte as it was, so the byte sequence on the port is
// a fixed trace of the protocol.

#include <cstdint>

// Data register of the first parallel port of a standard PC. Bit n drives data line Dn (pin n + 2).
inline constexpr std::uint16_t LptDataPort = 0x378;

// Roles of the bits of PortImage toward the display controller.
inline constexpr std::uint8_t LineSclk = 0x01;  // serial clock, data taken on the rising edge
inline constexpr std::uint8_t LineSdin = 0x02;  // serial data bit
inline constexpr std::uint8_t LineDc = 0x04;    // 0: command byte, 1: display data byte
inline constexpr std::uint8_t LineSce = 0x08;   // chip enable, active low: low while a byte is shifted
inline constexpr std::uint8_t LineRes = 0x10;   // reset, active low
// Bits 5 to 7 drive nothing of the controller's; the reset pulse sets them and nothing changes them after.

// The state of the eight lines as last set by the program.
extern std::uint8_t PortImage;

// Writes `value` to LptDataPort: one port write, no delay, no read-back.
void PortOut(std::uint8_t value);
