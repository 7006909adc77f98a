#include "server/render/BigNumbers.h"

#include <array>

namespace server {

namespace {

constexpr int DigitWidth = BigDigitCells * 6;
constexpr int ColonWidth = BigColonCells * 6;

using DigitColumns = std::array<std::uint32_t, DigitWidth>;

// The digit's box inside its margin, and the rows of its three horizontal segments' middles.
constexpr int Left = 1;
constexpr int Right = DigitWidth - 2;
constexpr int Top = 1;
constexpr int Bottom = BigNumberLines * 8 - 2;
constexpr int UpperRow = Top + 1;
constexpr int MiddleRow = (Top + Bottom) / 2;
constexpr int LowerRow = Bottom - 1;

// Segments, as a clock's display names them.
enum Segment : unsigned { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

constexpr void Set(DigitColumns& columns, int x, int y) { columns[x] |= std::uint32_t{1} << y; }

// Three rows around `middle`, each shorter at both ends the further it lies from the middle row, and a
// pixel short of the vertical segments.
constexpr void Horizontal(DigitColumns& columns, int middle) {
    for (int dy = -1; dy <= 1; ++dy) {
        const int inset = 2 + (dy < 0 ? -dy : dy);
        for (int x = Left + inset; x <= Right - inset; ++x) Set(columns, x, middle + dy);
    }
}

// Three columns around `middle` from the row of one horizontal segment to the next, bevelled alike.
constexpr void Vertical(DigitColumns& columns, int middle, int fromRow, int toRow) {
    for (int dx = -1; dx <= 1; ++dx) {
        const int inset = 2 + (dx < 0 ? -dx : dx);
        for (int y = fromRow + inset; y <= toRow - inset; ++y) Set(columns, middle + dx, y);
    }
}

constexpr DigitColumns DigitOf(unsigned segments) {
    DigitColumns columns{};
    if (segments & A) Horizontal(columns, UpperRow);
    if (segments & G) Horizontal(columns, MiddleRow);
    if (segments & D) Horizontal(columns, LowerRow);
    if (segments & F) Vertical(columns, Left + 1, UpperRow, MiddleRow);
    if (segments & B) Vertical(columns, Right - 1, UpperRow, MiddleRow);
    if (segments & E) Vertical(columns, Left + 1, MiddleRow, LowerRow);
    if (segments & C) Vertical(columns, Right - 1, MiddleRow, LowerRow);
    return columns;
}

constexpr std::array<DigitColumns, 10> Digits = {
    DigitOf(A | B | C | D | E | F),     DigitOf(B | C),         DigitOf(A | B | G | E | D),
    DigitOf(A | B | G | C | D),         DigitOf(F | G | B | C), DigitOf(A | F | G | C | D),
    DigitOf(A | F | G | E | D | C),     DigitOf(A | B | C),     DigitOf(A | B | C | D | E | F | G),
    DigitOf(A | B | C | D | F | G),
};

// Two round dots of 4 x 4, level with the middles of the digits' upper and lower halves.
constexpr std::array<std::uint32_t, ColonWidth> Colon = [] {
    std::array<std::uint32_t, ColonWidth> columns{};
    constexpr int Half = (MiddleRow - UpperRow) / 2;
    for (const int dotTop : {UpperRow + Half - 1, MiddleRow + Half}) {
        for (int dx = 0; dx < 4; ++dx) {
            const std::uint32_t dot = (dx == 0 || dx == 3) ? 0b0110 : 0b1111;
            columns[1 + dx] |= dot << dotTop;
        }
    }
    return columns;
}();

}  // namespace

std::span<const std::uint32_t> BigNumberColumns(int number) {
    if (number >= 0 && number <= 9) return Digits[number];
    if (number == BigColon) return Colon;
    return {};
}

}  // namespace server
