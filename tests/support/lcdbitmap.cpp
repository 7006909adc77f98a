// Writes a picture given as text to a 24-bit bottom-up Windows bitmap, for the shell tests, which work
// out the picture and the screen they expect from it and need a file to load:
//
//   lcdbitmap FILE <PIXELS
//
// PIXELS: one line per pixel row, top row first, every row the same number of pixels; each pixel its
// red, green and blue as six hex digits (RRGGBB), separated by blanks.

#include <cstdint>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BitmapFiles.h"

namespace {

// The colour value of "RRGGBB" (red in bits 0 to 7, as the writer takes it); false when it is not one.
bool ColourOf(const std::string& text, std::uint32_t& colour) {
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    const auto rgb = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
    colour = (rgb >> 16) | (rgb & 0x00FF00) | ((rgb & 0xFF) << 16);
    return true;
}

int Refuse(int line, const std::string& why) {
    std::cerr << "lcdbitmap: line " << line << ": " << why << '\n';
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: lcdbitmap FILE <PIXELS  (a line per row, top first; pixels RRGGBB, blank-separated)\n";
        return 2;
    }
    testing_support::BitmapLayout layout;
    std::vector<std::uint32_t> pixels;
    int rows = 0;
    for (std::string line; std::getline(std::cin, line);) {
        ++rows;
        std::istringstream words(line);
        std::size_t width = 0;
        for (std::string word; words >> word; ++width) {
            std::uint32_t colour = 0;
            if (!ColourOf(word, colour)) return Refuse(rows, "\"" + word + "\" is not a colour RRGGBB");
            pixels.push_back(colour);
        }
        if (width == 0) return Refuse(rows, "no pixels");
        if (rows == 1) layout.width = static_cast<int>(width);
        if (width != static_cast<std::size_t>(layout.width)) {
            return Refuse(rows, std::to_string(width) + (width == 1 ? " pixel" : " pixels") + ", the first row " +
                                    std::to_string(layout.width));
        }
    }
    if (rows == 0) return Refuse(1, "no pixels");
    layout.height = rows;
    try {
        testing_support::WriteFile(argv[1], testing_support::BitmapFile(layout, pixels));
    } catch (const std::exception& e) {
        std::cerr << "lcdbitmap: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
