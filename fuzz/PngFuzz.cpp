// Arbitrary bytes as a PNG file, straight into the PNG decoder: it must never crash, leak or hit
// undefined behaviour, and each file ends in a stretched picture of the size asked for or in one of
// the two errors the loader shows, damaged or too large. Every file is read at the loader's size, at
// 1 x 1, where all rows but one are decoded without being kept, and averaged, where every pixel is:
// the outcome may depend on neither.
//
// libpng is a system library built without the fuzzer's instrumentation: every input reaches it, but
// coverage guides the fuzzer through the decoder's own code.

#include <cstddef>
#include <cstdint>
#include <string>

#include "PngBeyondTheLimits.h"
#include "ReaderOutcome.h"
#include "decoders/png/PngReader.h"

namespace {

using fuzzing::Outcome;

[[noreturn]] void Broken(const char* what) { fuzzing::Broken("PngFuzz", what); }

Outcome Read(const std::string& bytes, int width, int height, decoders::StretchedPicture& picture,
             decoders::StretchSampling sampling = decoders::StretchSampling::Nearest) {
    const Outcome outcome =
        fuzzing::ReadWith(decoders::ReadPngStretched, "PngFuzz", bytes, width, height, picture, sampling);
    if (outcome == Outcome::TooLarge && !fuzzing::BeyondTheLimits(bytes)) Broken("too large within the limits");
    if (outcome == Outcome::Unsupported) Broken("a variant not read, which this reader never names");
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    decoders::StretchedPicture preview, one, averaged;
    const Outcome first = Read(bytes, 168, 96, preview);
    const Outcome second = Read(bytes, 1, 1, one);
    if (first != second) Broken("outcome depends on the size asked for");
    if (first == Outcome::Loaded && preview.opacity.empty() != one.opacity.empty()) {
        Broken("opacity depends on the size asked for");
    }
    // Averaged, every pixel is read as it is for the sampled copy: the same outcome.
    if (Read(bytes, 168, 96, averaged, decoders::StretchSampling::Area) != first) {
        Broken("outcome depends on the sampling");
    }
    if (first == Outcome::Loaded && preview.opacity.empty() != averaged.opacity.empty()) {
        Broken("opacity depends on the sampling");
    }
    return 0;
}
