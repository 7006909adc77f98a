// Writes the picture fuzzer's seed corpus into a folder: make-picture-seeds fuzz/corpus/picture

#include <filesystem>
#include <iostream>

#include "BitmapFiles.h"
#include "PictureSeeds.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make-picture-seeds FOLDER\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    for (const auto& seed : testing_support::PictureSeeds()) {
        testing_support::WriteFile((std::filesystem::path(argv[1]) / seed.name).string(), seed.bytes);
    }
    return 0;
}
