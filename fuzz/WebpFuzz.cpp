// Arbitrary bytes as a WebP file, straight into the WebP reader: it must never crash, leak or hit
// undefined behaviour, and each file ends in a stretched picture of the size asked for or in one of the
// two errors the loader shows, damaged or too large. Every file is read at the loader's size, at 1 x 1,
// and averaged: the outcome may depend on none of them.
//
// libwebp is a system library built without the fuzzer's instrumentation: every input reaches it, but
// coverage guides the fuzzer through the reader's own code (the pieces, the rows handed out, the
// animation's first frame on its canvas).

#include <cstddef>
#include <cstdint>
#include <string>

#include "ReaderOutcome.h"
#include "decoders/webp/WebpReader.h"

namespace {

using fuzzing::Outcome;

[[noreturn]] void Broken(const char* what) { fuzzing::Broken("WebpFuzz", what); }

Outcome Read(const std::string& bytes, int width, int height, decoders::StretchedPicture& picture,
             decoders::StretchSampling sampling = decoders::StretchSampling::Nearest) {
    const Outcome outcome =
        fuzzing::ReadWith(decoders::ReadWebpStretched, "WebpFuzz", bytes, width, height, picture, sampling);
    if (outcome == Outcome::Unsupported) Broken("a variant not read, which this reader never names");
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    decoders::StretchedPicture preview, one, averaged;
    const Outcome first = Read(bytes, 168, 96, preview);
    if (Read(bytes, 1, 1, one) != first) Broken("outcome depends on the size asked for");
    if (Read(bytes, 168, 96, averaged, decoders::StretchSampling::Area) != first) {
        Broken("outcome depends on the sampling");
    }
    if (first == Outcome::Loaded && (preview.opacity.empty() != one.opacity.empty() ||
                                     preview.opacity.empty() != averaged.opacity.empty())) {
        Broken("opacity depends on the size asked for or the sampling");
    }
    return 0;
}
