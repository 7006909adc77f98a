// The text cursor through the emulator: key sequences typed, "neue Zeile" and "Clear LCD" pressed, and
// the character grid the display RAM then holds.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProbePort.h"
#include "WireBytes.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "text/GlyphTable.h"
#include "text/TextCursor.h"

using testing_support::ProbePort;
using testing_support::WireBytes;

namespace {

using Grid = std::vector<std::string>;  // up to 6 rows of up to 14 cells; ' ' and missing cells are blank

// What "Clear LCD" does to the display; it leaves the cursor alone.
void ClearLcd() {
    LcdClear();
    LcdGotoXY(0, 0);
}

// Plays a session: '\n' presses "neue Zeile", '\f' presses "Clear LCD", every other byte is a key typed.
void Play(const std::string& session) {
    for (const char c : session) {
        if (c == '\n') {
            TextNewLine();
        } else if (c == '\f') {
            ClearLcd();
        } else {
            TextPutKey(static_cast<std::uint8_t>(c));
        }
    }
}

// The display RAM showing `grid` drawn in the font; the font itself is checked against its table.
std::array<std::uint8_t, 504> Render(const Grid& grid) {
    std::array<std::uint8_t, 504> ram{};
    for (std::size_t line = 0; line < grid.size(); ++line) {
        for (std::size_t cell = 0; cell < grid[line].size(); ++cell) {
            const auto code = static_cast<std::uint8_t>(grid[line][cell]);
            for (int column = 0; column < 5; ++column) ram[line * 84 + cell * 6 + column] = GlyphTable[code - 32][column];
        }
    }
    return ram;
}

std::string Show(const std::array<std::uint8_t, 504>& ram) {
    // The grid as far as it can be read back: each cell's character, '?' for a cell no glyph matches.
    std::string text;
    for (int line = 0; line < 6; ++line) {
        for (int cell = 0; cell < 14; ++cell) {
            char shown = '?';
            for (int code = 32; code <= 127 && shown == '?'; ++code) {
                bool same = ram[line * 84 + cell * 6 + 5] == 0;
                for (int column = 0; column < 5; ++column) same = same && ram[line * 84 + cell * 6 + column] == GlyphTable[code - 32][column];
                if (same) shown = static_cast<char>(code);
            }
            text += shown;
        }
        text += '\n';
    }
    return text;
}

class TextCursorTest : public ::testing::Test {
protected:
    // As the start-up leaves things: port low, cursor at the top-left, display initialised and blank.
    void SetUp() override {
        PortImage = 0x00;
        PortOut(PortImage);
        TextColumn = 0;
        TextLine = 0;
        LcdInit();
        port.ClearBytes();
        wire = WireBytes().StartUp().ClearBytes();
    }
    ProbePort port;
    WireBytes wire;  // the bytes expected from here on: the same steps on the wire
};

struct Session {
    const char* name;
    std::string played;
    Grid shown;
    int column, line;  // the cursor afterwards
};

void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

std::string SixFullLines() {
    std::string keys;
    for (char c : std::string("ABCDEF")) keys += Repeat(c, 14);
    return keys;
}

class SessionTest : public TextCursorTest, public ::testing::WithParamInterface<Session> {};

TEST_P(SessionTest, DisplayShowsTheGrid) {
    const Session& session = GetParam();
    Play(session.played);
    EXPECT_EQ(Show(port.Display().Ram()), Show(Render(session.shown)));
    EXPECT_EQ(port.Display().Ram(), Render(session.shown));
    EXPECT_EQ(TextColumn, session.column);
    EXPECT_EQ(TextLine, session.line);
    EXPECT_EQ(port.Display().ProtocolViolations(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionTest,
    ::testing::Values(
        Session{"one_letter_in_the_top_left_cell", "A", {"A"}, 1, 0},
        Session{"fourteen_letters_fill_a_line", "Hallo Welt 123", {"Hallo Welt 123"}, 14, 0},
        Session{"the_15th_key_begins_line_2", "Hallo Welt 1234", {"Hallo Welt 123", "4"}, 1, 1},
        Session{"84_keys_fill_the_grid", SixFullLines(),
                {Repeat('A', 14), Repeat('B', 14), Repeat('C', 14), Repeat('D', 14), Repeat('E', 14), Repeat('F', 14)},
                14, 5},
        Session{"the_85th_key_clears_and_draws_at_the_top_left", SixFullLines() + "Z", {"Z"}, 1, 0},
        Session{"keys_without_glyph_count_a_column_and_draw_nothing",
                // Backspace, Enter, Escape, Ctrl+V, a, euro, and the code for no Windows character
                "ab\bc\r\x1b\x16\xE4\x80\x81" "dddd" "e", {"abcdddd", "e"}, 1, 1},
        Session{"space_blanks_a_cell", "a b", {"a b"}, 3, 0},
        Session{"neue_Zeile_after_a_partial_line", "abc\ndef", {"abc", "def"}, 3, 1},
        Session{"neue_Zeile_on_an_empty_line_still_moves_down", "\n\nx", {"", "", "x"}, 1, 2},
        Session{"neue_Zeile_on_a_full_line_breaks_once", Repeat('a', 14) + "\nb", {Repeat('a', 14), "b"}, 1, 1},
        Session{"neue_Zeile_on_line_5_clears_and_goes_to_the_top_left", "a\n\n\n\n\nb\nc", {"c"}, 1, 0},
        Session{"after_Clear_LCD_typing_continues_at_the_top_left_and_breaks_after_the_counted_line",
                Repeat('a', 14) + "bcd\f" + Repeat('e', 11) + "f", {Repeat('e', 11), "", "f"}, 1, 2},
        Session{"after_Clear_LCD_neue_Zeile_goes_to_the_line_after_the_counted_one", "a\nb\fc\nd",
                {"c", "", "d"}, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact wire sequence of a break: the new line's address, then the key's cell; nothing is erased.
TEST_F(TextCursorTest, TheBreakSendsTheNextBanksAddressBeforeTheCell) {
    Play(Repeat('x', 14));
    port.ClearBytes();
    wire.Text(Repeat('x', 14)).ClearBytes();
    TextPutKey('A');
    EXPECT_EQ(port.Bytes(), wire.Goto(0, 1).Data({0x7E, 0x11, 0x11, 0x11, 0x7E, 0x00}).Bytes());
}

TEST_F(TextCursorTest, KeysWithinALineSendOnlyTheirCells) {
    TextPutKey('A');
    TextPutKey('\b');
    EXPECT_EQ(port.Bytes().size(), WireBytes().Text("A\b").Bytes().size());
    EXPECT_EQ(port.Display().X(), 6);
}

TEST_F(TextCursorTest, NeueZeileSendsOnlyTheAddressOfTheNextLine) {
    TextNewLine();
    EXPECT_EQ(port.Bytes(), wire.Goto(0, 1).Bytes());
}

}  // namespace
