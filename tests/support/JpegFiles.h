#pragma once
// Writes JPEG files through libjpeg's compressor, in the layouts a camera or an image program writes:
// any chroma subsampling, grayscale, CMYK and YCCK with Adobe's marker, progressive, restart markers,
// arithmetic coding; and EXIF blocks with an orientation, to insert into them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// One scan of a scan script: the components it takes (their indexes in the file, in that order), its
// band of coefficients Ss to Se in zigzag order, and its successive approximation (the bit position Ah
// of the scan before, 0 for a first scan, and Al of this one).
struct JpegScan {
    std::vector<int> components;
    int Ss = 0;
    int Se = 63;
    int Ah = 0;
    int Al = 0;
};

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
    // A scan script of libjpeg's compressor, which checks it as a real file's; when given, it decides
    // progressive or not (a first scan of anything but 0 to 63 is progressive) in place of `progressive`.
    std::vector<JpegScan> scans;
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

// `jpeg` with `count` APP1 segments of `payload` each right after its start-of-image marker.
std::string WithApp1Segments(const std::string& jpeg, const std::string& payload, int count);

// How a hand-made file of empty scans is coded.
enum class ScanCoding { Progressive, ArithmeticProgressive, Baseline };

// A JPEG of width x height whose header is followed by `scans` scans without any data: each a start-of-
// scan segment of ten bytes right before the next, yet each makes a decoder pass over every block of
// its component. The progressive files are gray, every scan a first
// DC scan of the one component (libjpeg warns of the progression and goes on); the baseline file is
// YCbCr 4:2:0 with each scan taking one component, in turn, as a sequential file of components in
// scans of their own does, and then again.
std::string JpegOfEmptyScans(ScanCoding coding, int width, int height, int scans);

// An EXIF block ("Exif\0\0" and a TIFF header) whose IFD0 holds one entry, the orientation, a SHORT.
std::string ExifOrientationBlock(int orientation, bool bigEndian);

}  // namespace testing_support
