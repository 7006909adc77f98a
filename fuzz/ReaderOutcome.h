#pragma once
// What one of the picture readers made of a fuzzer's bytes: a picture, which must be of the size asked
// for with colour values of 24 bits, or one of the errors the loader shows. Shared by the readers'
// targets, each of which then checks that the outcome does not depend on the size or the sampling.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <sstream>
#include <string>

#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace fuzzing {

enum class Outcome { Loaded, Invalid, Unsupported, TooLarge };

using Reader = decoders::StretchedPicture (*)(std::istream& in, std::uint64_t fileSize, int width, int height,
                                              std::uint64_t maxPixels, decoders::StretchSampling sampling);

[[noreturn]] inline void Broken(const char* target, const char* what) {
    std::cerr << target << ": " << what << '\n';
    std::abort();
}

// `bytes` read by `read` into `picture`, stretched to width x height; aborts, naming `target`, when the
// picture is not of that size or has a colour beyond 24 bits.
inline Outcome ReadWith(Reader read, const char* target, const std::string& bytes, int width, int height,
                        decoders::StretchedPicture& picture, decoders::StretchSampling sampling) {
    std::istringstream in(bytes);
    try {
        picture = read(in, bytes.size(), width, height, decoders::MaxPicturePixels, sampling);
    } catch (const decoders::InvalidPicture&) {
        return Outcome::Invalid;
    } catch (const decoders::UnsupportedPicture&) {
        return Outcome::Unsupported;
    } catch (const decoders::PictureTooLarge&) {
        return Outcome::TooLarge;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (picture.colours.size() != count) Broken(target, "picture has the wrong size");
    if (!picture.opacity.empty() && picture.opacity.size() != count) Broken(target, "opacity has the wrong size");
    for (const ColourValue colour : picture.colours) {
        if (colour > 0xFFFFFF) Broken(target, "colour value with its top byte set");
    }
    return Outcome::Loaded;
}

}  // namespace fuzzing
