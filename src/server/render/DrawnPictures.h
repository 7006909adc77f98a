#pragma once
// Small pictures drawn in the sources as text, so that they can be read and changed there: each row a
// string, '#' dark and '.' light, several pictures side by side with one space between two. They become
// the display's column bytes (bit 0 the top row) when the program is compiled; a row of the wrong length
// or another character stops the build.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace server {

template <std::size_t Width>
using PictureColumns = std::array<std::uint8_t, Width>;

// Count pictures of Width columns and up to 8 rows (the rows given; those missing stay light).
template <std::size_t Width, std::size_t Count, std::size_t Rows>
consteval std::array<PictureColumns<Width>, Count> Drawn(const std::string_view (&rows)[Rows]) {
    static_assert(Rows <= 8, "a picture column is one byte");
    std::array<PictureColumns<Width>, Count> pictures{};
    for (std::size_t row = 0; row < Rows; ++row) {
        const std::string_view text = rows[row];
        if (text.size() != Count * (Width + 1) - 1) throw "a row of a drawing has the wrong length";
        for (std::size_t picture = 0; picture < Count; ++picture) {
            const std::size_t start = picture * (Width + 1);
            for (std::size_t column = 0; column < Width; ++column) {
                const char c = text[start + column];
                if (c == '#') pictures[picture][column] |= static_cast<std::uint8_t>(1u << row);
                else if (c != '.') throw "a drawing holds something other than '#' and '.'";
            }
            if (picture + 1 < Count && text[start + Width] != ' ') throw "two pictures are not a space apart";
        }
    }
    return pictures;
}

}  // namespace server
