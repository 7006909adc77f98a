#pragma once
// The built-in 5 x 7 font and the drawing of one character cell.
//
// A cell is 6 display columns: the glyph's 5 columns and one empty column, so 14 cells fill a bank and
// a bank is one text line. Glyph bytes use the display's byte layout (bit 0 the top row, set = dark);
// bit 7 is never set, so the eighth row stays empty and keeps text lines apart.

#include <cstdint>

inline constexpr std::uint8_t GlyphFirstCode = 32;
inline constexpr std::uint8_t GlyphLastCode = 127;
inline constexpr int GlyphCount = GlyphLastCode - GlyphFirstCode + 1;
inline constexpr int GlyphWidth = 5;
inline constexpr int CellWidth = GlyphWidth + 1;

// Entry code - 32 holds the glyph of that code, its columns from left to right.
extern const std::uint8_t GlyphTable[GlyphCount][GlyphWidth];

// Draws the cell of `code` at the controller's current address, leaving the address 6 columns further
// on (carried into the next bank by the controller). Codes outside 32..127 have no glyph: nothing is
// sent, and the address stays.
void LcdPutChar(std::uint8_t code);
