#pragma once
// The errors a picture file raises when it cannot be loaded; their text is what the user is shown.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace decoders {

class PictureFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A .bmp file that is not a bitmap, or is damaged: a truncated file, an impossible header.
inline constexpr const char* InvalidBitmapText = "Bitmap ist ungültig";

// A C array (.c, .h) without the frame's 504 numbers (carray/CArrayReader.h).
inline constexpr const char* InvalidCArrayText = "C-Array ist ungültig";

// A file of another format that its decoder cannot read: damaged, truncated, or not of that format.
// The loader names the format in the text it shows ("PNG-Bild ist ungültig").
class InvalidPicture final : public PictureFileError {
public:
    InvalidPicture() : PictureFileError("Bild ist ungültig") {}
};

// A valid file of a variant that its decoder does not read: a depth, a compression, a colour model.
// The loader names the format ("JPEG-Bild wird nicht unterstützt (12 Bit je Farbwert)"); `variant`
// is what is in the brackets.
class UnsupportedPicture final : public PictureFileError {
public:
    explicit UnsupportedPicture(std::string variant)
        : PictureFileError("Bild wird nicht unterstützt (" + variant + ")"), variant_(std::move(variant)) {}
    const std::string& Variant() const { return variant_; }

private:
    std::string variant_;
};

// A valid picture larger than the format allows or than the decoders take (PictureLimits.h).
class PictureTooLarge final : public PictureFileError {
public:
    PictureTooLarge(std::uint64_t width, std::uint64_t height);
    std::uint64_t Width() const { return width_; }
    std::uint64_t Height() const { return height_; }

private:
    std::uint64_t width_;
    std::uint64_t height_;
};

// A JPEG file of more scans than its decode may take: one colour channel (a component) in more than
// `mostPerChannel` of them, which no encoder writes, but a hostile file does to keep the decoder busy.
class TooManyScans final : public PictureFileError {
public:
    explicit TooManyScans(int mostPerChannel);
};

}  // namespace decoders
