#include "text/TextCursor.h"

#include "display/LcdLink.h"
#include "text/GlyphTable.h"

std::uint8_t TextColumn = 0;
std::uint8_t TextLine = 0;

void TextPutKey(std::uint8_t key) {
    if (TextColumn >= TextCellsPerLine) {
        // The break comes with the key after a full line, so that key becomes the next line's first.
        ++TextLine;
        if (TextLine >= TextLines) {
            LcdClear();
            TextColumn = 0;
            TextLine = 0;
        }
        TextColumn = 0;
        LcdGotoXY(0, TextLine);
    }
    ++TextColumn;
    LcdPutChar(key);
}

void TextNewLine() {
    ++TextLine;
    TextColumn = 0;
    if (TextLine == TextLines) {
        TextLine = 0;
        LcdClear();
        LcdGotoXY(0, 0);
    } else {
        LcdGotoXY(0, TextLine);
    }
}
