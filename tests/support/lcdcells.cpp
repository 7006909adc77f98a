// Reads a port trace (as lcdtool show does: all of it but a last 0x00, the exit's write) and prints the
// display as the display server's 14 x 6 character cells, each cell that holds exactly a glyph of the
// server's font as that character (UTF-8), any other cell as '~': lcdcells TRACE. The tests of
// lcdtool serve read what the clients put up with it.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "emulator/model/Pcd8544.h"
#include "server/model/Screens.h"
#include "server/render/CellGlyphs.h"

namespace {

using CellBits = std::vector<std::uint8_t>;  // the cell's 6 columns, bit 0 the top row

CellBits BitsOf(const server::Glyph& glyph) {
    CellBits bits(glyph.begin(), glyph.end());
    bits.resize(server::CellWidth, 0);
    return bits;
}

void AddUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::map<CellBits, char32_t> Glyphs() {
    std::map<CellBits, char32_t> glyphs;
    for (char32_t code = 0x20; code < 0x7F; ++code) glyphs.emplace(BitsOf(server::GlyphOf(code)), code);
    for (char32_t code : server::LatinGlyphCodes()) glyphs.emplace(BitsOf(server::GlyphOf(code)), code);
    return glyphs;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: lcdcells TRACE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
        std::cerr << "lcdcells: cannot read " << argv[1] << '\n';
        return 1;
    }
    if (!trace.empty() && trace.back() == 0x00) trace.pop_back();
    emulator::Pcd8544 display;
    display.Feed(trace.data(), trace.size());

    const std::map<CellBits, char32_t> glyphs = Glyphs();
    std::string text;
    for (int row = 0; row < server::DisplayLines; ++row) {
        for (int column = 0; column < server::DisplayColumns; ++column) {
            CellBits bits(server::CellWidth, 0);
            for (int x = 0; x < server::CellWidth; ++x) {
                for (int y = 0; y < server::CellHeight; ++y) {
                    if (display.PixelDark(column * server::CellWidth + x, row * server::CellHeight + y)) {
                        bits[static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1U << y);
                    }
                }
            }
            const auto found = glyphs.find(bits);
            AddUtf8(text, found != glyphs.end() ? found->second : U'~');
        }
        text += '\n';
    }
    std::cout << text;
    return 0;
}
