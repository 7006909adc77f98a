// Arbitrary bytes as an animated PNG, straight into the APNG reader: it must never crash, leak or hit
// undefined behaviour; each file gives frames of the size asked for (their opacity, if any, as large)
// and ends after the last or in "ungültig", or is refused when the reader is made, "zu groß" only
// beyond the limits. Every file is played twice, at the loader's size and at 1 x 1: how many frames
// come and how it ends may not depend on it. A file without acTL is a still and must give the PNG
// reader's picture.
//
// libpng is a system library built without the fuzzer's instrumentation: every input reaches it, but
// coverage guides the fuzzer through the reader's own code.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "PngBeyondTheLimits.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/png/ApngFrames.h"
#include "decoders/png/PngReader.h"

namespace {

[[noreturn]] void Broken(const char* what) {
    std::cerr << "ApngFuzz: " << what << '\n';
    std::abort();
}

enum class Outcome { Ended, Invalid, TooLarge, RefusedInvalid };

struct Played {
    Outcome outcome = Outcome::Ended;
    std::size_t frames = 0;
    std::optional<decoders::StretchedPicture> first;
};

void Check(const decoders::AnimationFrame& frame, int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (frame.picture.colours.size() != count) Broken("frame has the wrong size");
    if (!frame.picture.opacity.empty() && frame.picture.opacity.size() != count) Broken("opacity has the wrong size");
    for (const ColourValue colour : frame.picture.colours) {
        if (colour > 0xFFFFFF) Broken("colour value with its top byte set");
    }
    if (frame.delayMs < 0) Broken("negative delay");
}

Played Play(const std::string& bytes, int width, int height) {
    Played played;
    std::istringstream in(bytes);
    std::optional<decoders::ApngFrames> reader;
    try {
        reader.emplace(in, bytes.size(), width, height, decoders::MaxPicturePixels);
    } catch (const decoders::InvalidPicture&) {
        played.outcome = Outcome::RefusedInvalid;
        return played;
    } catch (const decoders::PictureTooLarge&) {
        if (!fuzzing::BeyondTheLimits(bytes)) Broken("too large within the limits");
        played.outcome = Outcome::TooLarge;
        return played;
    }
    if (reader->Plays() < 0) Broken("negative plays");
    try {
        while (std::optional<decoders::AnimationFrame> frame = reader->Next()) {
            Check(*frame, width, height);
            if (++played.frames == 1) played.first = std::move(frame->picture);
            if (played.frames > decoders::MaxAnimationFrames) Broken("more frames than an animation may have");
        }
    } catch (const decoders::InvalidPicture&) {
        played.outcome = Outcome::Invalid;
        try {
            reader->Next();
            Broken("a frame after an error");
        } catch (const decoders::InvalidPicture&) {
        }
        return played;
    }
    if (reader->Next()) Broken("a frame after the end");
    return played;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Played preview = Play(bytes, 168, 96);
    const Played one = Play(bytes, 1, 1);
    if (preview.outcome != one.outcome || preview.frames != one.frames) Broken("outcome depends on the size asked for");
    if (bytes.find("acTL") == std::string::npos) {
        std::istringstream in(bytes);
        try {
            const decoders::StretchedPicture still =
                decoders::ReadPngStretched(in, bytes.size(), 168, 96, decoders::MaxPicturePixels);
            if (preview.outcome != Outcome::Ended || preview.frames != 1 || still.colours != preview.first->colours ||
                still.opacity != preview.first->opacity) {
                Broken("a still gives another picture than the PNG reader's");
            }
        } catch (const decoders::InvalidPicture&) {
            if (preview.frames != 0 || (preview.outcome != Outcome::Invalid && preview.outcome != Outcome::RefusedInvalid)) {
                Broken("a still that the PNG reader refuses plays");
            }
        } catch (const decoders::PictureTooLarge&) {
            if (preview.outcome != Outcome::TooLarge) Broken("a still too large for the PNG reader plays");
        }
    }
    return 0;
}
