#pragma once
// The hand-made PNG files of the PNG fuzzer's seed corpus (fuzz/corpus/png/): a sound file of each
// colour type, bit depth, transparency and interlacing, and files that each probe one way a PNG can be
// damaged or unusual: cut short, a wrong CRC, an impossible or huge IHDR, broken deflate data, chunks
// missing, misplaced or unknown. The make-png-seeds tool (tests/support) writes them; a test keeps the
// committed files equal to these and names what loading each gives.

#include <string>
#include <vector>

namespace testing_support {

struct PngSeed {
    std::string name;  // file name, with the .png extension
    std::string bytes;
};

std::vector<PngSeed> PngSeeds();

}  // namespace testing_support
