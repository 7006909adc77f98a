#pragma once
// The error a picture file raises when it cannot be loaded; its text is what the user is shown.

#include <stdexcept>
#include <string>

namespace decoders {

class PictureFileError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A .bmp file that is not a bitmap, or is damaged: a truncated file, an impossible header.
inline constexpr const char* InvalidBitmapText = "Bitmap ist ungültig";

}  // namespace decoders
