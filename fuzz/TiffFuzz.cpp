// Arbitrary bytes as a TIFF file, straight into the TIFF reader: it must never crash, leak or hit
// undefined behaviour, and each file ends in a stretched picture of the size asked for or in one of
// the errors the loader shows: damaged, not supported, too large. Every file is read at the loader's
// size, at 1 x 1, where only the strip or tile of one pixel is decoded, and averaged, where every one
// is: a file that loads one way must not be refused as damaged another, for a damaged strip that
// nearest sampling never reads may refuse the averaged copy alone.
//
// libtiff is a system library built without the fuzzer's instrumentation: every input reaches it, but
// coverage guides the fuzzer through the reader's own code.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ReaderOutcome.h"
#include "decoders/tiff/TiffReader.h"

namespace {

using fuzzing::Outcome;

[[noreturn]] void Broken(const char* what) { fuzzing::Broken("TiffFuzz", what); }

Outcome Read(const std::string& bytes, int width, int height, decoders::StretchedPicture& picture,
             decoders::StretchSampling sampling = decoders::StretchSampling::Nearest) {
    return fuzzing::ReadWith(decoders::ReadTiffStretched, "TiffFuzz", bytes, width, height, picture, sampling);
}

// Refusals that come before any pixel is decoded, which every size and sampling must agree on.
bool BeforeDecoding(Outcome outcome) { return outcome == Outcome::Unsupported || outcome == Outcome::TooLarge; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    decoders::StretchedPicture preview, one, averaged;
    const Outcome first = Read(bytes, 168, 96, preview);
    const Outcome second = Read(bytes, 1, 1, one);
    const Outcome third = Read(bytes, 168, 96, averaged, decoders::StretchSampling::Area);
    if ((BeforeDecoding(first) || BeforeDecoding(second) || BeforeDecoding(third)) && (first != second || first != third)) {
        Broken("a refusal before decoding depends on the size or the sampling");
    }
    if (first == Outcome::Loaded && second == Outcome::Loaded && preview.opacity.empty() != one.opacity.empty()) {
        Broken("opacity depends on the size asked for");
    }
    if (first == Outcome::Loaded && third == Outcome::Loaded && preview.opacity.empty() != averaged.opacity.empty()) {
        Broken("opacity depends on the sampling");
    }
    return 0;
}
