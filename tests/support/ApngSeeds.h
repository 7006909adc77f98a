#pragma once
// The hand-made animated PNG files of the APNG fuzzer's seed corpus (fuzz/corpus/apng/): sound
// animations of each way of composing and of the sample formats that matter to it, a still, and files
// that each probe one way an animation can be damaged or hostile: cut short, numbers out of sequence,
// regions off the canvas, frames more or fewer than acTL says, wrong CRCs, misplaced chunks, a canvas
// beyond the limits. The make-apng-seeds tool (tests/support) writes them; a test keeps the committed
// files equal to these and names what playing each gives.

#include <string>
#include <vector>

namespace testing_support {

struct ApngSeed {
    std::string name;  // file name, with the .png extension
    std::string bytes;
};

std::vector<ApngSeed> ApngSeeds();

}  // namespace testing_support
