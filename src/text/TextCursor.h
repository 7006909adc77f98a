#pragma once
// The text cursor: where the next typed key goes in the 14 x 6 character grid, one text line per
// display bank. It counts keys, not drawn cells: a key without a glyph still takes up a column of the
// count, so that line breaks early. The controller's address is not mirrored; the cursor only decides
// when to send a new one, always column 0 of the bank TextLine.

#include <cstdint>

inline constexpr std::uint8_t TextCellsPerLine = 14;
inline constexpr std::uint8_t TextLines = 6;

// Keys counted on the current line, 0..14.
extern std::uint8_t TextColumn;
// The current line, which is also its display bank, 0..5.
extern std::uint8_t TextLine;

// A key typed into the input box: on a full line first moves to the next one (clearing the display
// after the sixth), then counts the key and draws its cell.
void TextPutKey(std::uint8_t key);

// "neue Zeile": moves to column 0 of the next line, or clears the display and goes to the top-left
// corner after the sixth. The new line is not erased.
void TextNewLine();
