#pragma once
// Writes PNG files through libpng's writer, in every colour type, bit depth and interlacing, with the
// chunks the readers must cope with; and takes a file apart into its chunks and puts it back together,
// so that a test can damage one chunk on purpose.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct PngLayout {
    int width = 1;
    int height = 1;
    int colourType = 2;  // 0 gray, 2 RGB, 3 palette, 4 gray and alpha, 6 RGB and alpha
    int bitDepth = 8;
    bool interlaced = false;                   // Adam7
    std::vector<std::uint32_t> palette;        // colour values (red in bits 0 to 7), for colour type 3
    std::vector<std::uint8_t> paletteOpacity;  // tRNS of a palette picture
    std::vector<std::uint16_t> transparent;    // tRNS of a gray (one sample) or RGB (three) picture
    double gamma = 0;                          // gAMA when positive
    bool srgb = false;                         // an sRGB chunk
    std::string iccProfile;                    // an iCCP chunk when not empty
};

// Each pixel's samples in the order of its colour type (a palette index for colour type 3), alpha last,
// each of `bitDepth` bits.
using PngSamples = std::vector<std::uint16_t>;

// The file's bytes; `samples` run row by row from the top-left.
std::string PngFile(const PngLayout& layout, const PngSamples& samples);

// Writes the same file to `path`, asking `row` for the samples of one row at a time (for an interlaced
// picture once per pass: libpng takes the full row each time and keeps that pass's pixels of it), so
// that a picture of hundreds of megabytes needs only one row of memory. `samples` still holds the row
// before, which a row of the same samples may simply keep. The writers throw std::runtime_error with
// libpng's message when it refuses the layout, and when the file cannot be written.
using PngRowAt = std::function<void(int y, PngSamples& samples)>;
void WritePng(const std::string& path, const PngLayout& layout, const PngRowAt& row);

// Fills `row` with row y's bytes as PNG stores them before filtering: the samples packed from each
// byte's high bit down below 8 bits, a byte each at 8, high byte first at 16 (at 8 bits RGB, red, green
// and blue of each pixel). For a photo-sized picture, whose samples one by one would cost more than
// libpng's compression.
using PngBytesAt = std::function<void(int y, std::uint8_t* row)>;
void WritePng(const std::string& path, const PngLayout& layout, const PngBytesAt& row);

struct PngChunk {
    std::string type;  // four letters
    std::string data;
    bool badCrc = false;  // written with a CRC that does not match
};

// The chunks of a PNG file, after its 8-byte signature; a file cut short gives the chunks it holds whole.
std::vector<PngChunk> PngChunks(const std::string& file);
// The signature and `chunks`, each with its length and its CRC.
std::string PngOfChunks(const std::vector<PngChunk>& chunks);
// The 13 bytes of an IHDR chunk.
std::string PngHeaderData(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, bool interlaced);
// Big-endian, as PNG's numbers are.
std::string PngUint32(std::uint32_t value);
// `data` as a zlib stream (compression level 9), as IDAT, iCCP and zTXt carry it.
std::string Deflated(const std::string& data);

// An all-black 8-bit gray PNG of any size, made in a moment: every byte of its rows is zero, which
// zlib's run-length strategy compresses about a thousand to one as fast as it can copy. A gigapixel one
// is a megabyte that takes seconds to decode; its IDAT chunks are small, so that a reader reads it bit
// by bit as it decodes.
std::string BlackPng(std::uint32_t width, std::uint32_t height);

}  // namespace testing_support
