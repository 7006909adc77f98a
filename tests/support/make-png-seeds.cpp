// Writes the PNG fuzzer's seed corpus into a folder: make-png-seeds fuzz/corpus/png

#include <filesystem>
#include <iostream>

#include "BitmapFiles.h"
#include "PngSeeds.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make-png-seeds FOLDER\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    for (const auto& seed : testing_support::PngSeeds()) {
        testing_support::WriteFile((std::filesystem::path(argv[1]) / seed.name).string(), seed.bytes);
    }
    return 0;
}
