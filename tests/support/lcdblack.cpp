// Writes an all-black gray PNG of any size in a moment (PngFiles.h BlackPng), for the end-to-end tests
// that need a picture that takes long to decode: lcdblack FILE WIDTH HEIGHT.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>

#include "PngFiles.h"

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::cerr << "usage: lcdblack FILE WIDTH HEIGHT\n";
        return 2;
    }
    try {
        const auto width = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
        const auto height = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
        std::ofstream(argv[1], std::ios::binary) << testing_support::BlackPng(width, height);
    } catch (const std::exception& error) {
        std::cerr << "lcdblack: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
