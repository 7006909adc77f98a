#pragma once
// The hand-made bitmap files of the picture fuzzer's seed corpus (fuzz/corpus/picture/): small files
// that each probe one way a bitmap can be damaged or unusual, plus a few sound ones for the fuzzer to
// mutate. the make-picture-seeds tool (tests/support) writes them; a unit test keeps the committed files equal to these.

#include <string>
#include <vector>

namespace testing_support {

struct PictureSeed {
    std::string name;   // file name, with the .bmp extension
    std::string bytes;
};

std::vector<PictureSeed> PictureSeeds();

}  // namespace testing_support
