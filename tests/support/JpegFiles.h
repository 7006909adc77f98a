#pragma once
// Writes JPEG files through libjpeg's compressor, in the layouts a camera or an image program writes:
// any chroma subsampling, grayscale, CMYK and YCCK with Adobe's marker, progressive, restart markers,
// arithmetic coding; and EXIF blocks with an orientation, to insert into them.

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

// TwoComponents: a file of two components of no known colour space, which JPEG allows.
enum class JpegColours { YCbCr, Gray, Cmyk, Ycck, TwoComponents };

struct JpegLayout {
    int width = 1;
    int height = 1;
    JpegColours colours = JpegColours::YCbCr;
    // The first component's sampling factors; the others have 1 x 1. 2 x 2 is 4:2:0, 2 x 1 4:2:2,
    // 1 x 1 4:4:4, 1 x 2 4:4:0.
    int hSampling = 2;
    int vSampling = 2;
    int quality = 90;
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;  // a restart marker every this many MCU rows; 0 for none
    // An APP1 segment of these bytes (an EXIF block, say) right after the JFIF or Adobe segment that
    // libjpeg writes first; none when empty. WithApp1 puts one right after the start-of-image marker.
    std::string app1;
};

// The colour of the pixel at column x, row y (0, 0 the top-left): a colour value (red in bits 0 to 7)
// for YCbCr and gray (gray takes the red channel), C | M << 8 | Y << 16 | K << 24 for CMYK and YCCK,
// the two lowest bytes for two components.
using JpegPixelAt = std::function<std::uint32_t(int x, int y)>;

// The file's bytes, the pixels asked for one row at a time. The writers throw std::runtime_error with
// libjpeg's message when it refuses the layout, and when the file cannot be written.
std::string JpegFile(const JpegLayout& layout, const JpegPixelAt& pixel);

// Writes the same to `path`, without holding the file in memory.
void WriteJpeg(const std::string& path, const JpegLayout& layout, const JpegPixelAt& pixel);

// Fills `row` with row y (0 the top): the layout's width of pixels one after the other, each its
// components in the order JpegPixelAt has them, a byte each (red, green, blue for YCbCr).
using JpegRowAt = std::function<void(int y, std::uint8_t* row)>;

// Writes the file to `path` a row at a time, so that a picture of a hundred megapixels costs one row of
// memory and no call per pixel.
void WriteJpeg(const std::string& path, const JpegLayout& layout, const JpegRowAt& row);

// `jpeg` with an APP1 segment of `payload` right after its start-of-image marker.
std::string WithApp1(const std::string& jpeg, const std::string& payload);

// An EXIF block ("Exif\0\0" and a TIFF header) whose IFD0 holds one entry, the orientation, a SHORT.
std::string ExifOrientationBlock(int orientation, bool bigEndian);

}  // namespace testing_support
