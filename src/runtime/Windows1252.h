#pragma once
// The 8-bit character set of a German Windows desktop, in which an edit box hands typed characters to
// its key-press handler.

#include <cstdint>

namespace runtime {

// Stands for a character that Windows-1252 has no code for. 0x81 is one of the set's five unassigned
// codes, so it never stands for a real character; like every code above 127 it has no glyph.
inline constexpr std::uint8_t Windows1252NoCode = 0x81;

// The Windows-1252 code of the Unicode character c, or Windows1252NoCode.
std::uint8_t Windows1252Code(char32_t c);

}  // namespace runtime
