// Writes the APNG fuzzer's seed corpus into a folder: make-apng-seeds fuzz/corpus/apng

#include <filesystem>
#include <iostream>

#include "ApngSeeds.h"
#include "BitmapFiles.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make-apng-seeds FOLDER\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    for (const auto& seed : testing_support::ApngSeeds()) {
        testing_support::WriteFile((std::filesystem::path(argv[1]) / seed.name).string(), seed.bytes);
    }
    return 0;
}
