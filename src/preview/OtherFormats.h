#pragma once
// The picture formats that the system has no decoder of its own for (GIF, ICO, and whatever image-format
// plugins the window library has), read by whoever the program gives the loader: the window its window
// library's readers, lcdtool the same readers in a module it loads only for such a file.

#include <cstdint>
#include <memory>
#include <string>

#include "decoders/AnimationFrames.h"
#include "decoders/StretchSampling.h"
#include "decoders/StretchedPicture.h"

namespace preview {

struct OtherFormatRead {
    enum class Outcome { Read, Invalid, TooLarge, CannotOpen } outcome = Outcome::Invalid;
    decoders::StretchedPicture picture;  // Read: width x height, stretched as the decoders stretch
    std::uint64_t width = 0;             // TooLarge: the picture's size as its file gives it
    std::uint64_t height = 0;
};

struct OtherAnimationOpen {
    enum class Outcome { Opened, Invalid, TooLarge, CannotOpen } outcome = OtherAnimationOpen::Outcome::Invalid;
    std::unique_ptr<decoders::AnimationFrames> frames;  // Opened
    std::uint64_t width = 0;                            // TooLarge, as for OtherFormatRead
    std::uint64_t height = 0;
};

class OtherFormats {
public:
    virtual ~OtherFormats() = default;
    // `extension` in lower case, without the dot.
    virtual bool Knows(const std::string& extension) const = 0;
    // Reads the open file `descriptor` (never by its name again) as `extension`, turned upright as its
    // orientation says, stretched as `sampling` says; leaves the descriptor open.
    virtual OtherFormatRead Read(int descriptor, const std::string& extension, int width, int height,
                                 decoders::StretchSampling sampling) const = 0;
    // The same file as frames (a still picture is one), each stretched and turned upright as Read does
    // it. The frames read from `descriptor`, which must stay open while they are read.
    virtual OtherAnimationOpen OpenAnimation(int descriptor, const std::string& extension, int width, int height,
                                             decoders::StretchSampling sampling) const = 0;
};

}  // namespace preview
