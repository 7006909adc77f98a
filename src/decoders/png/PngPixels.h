#pragma once
// The pixels of a PNG row as libpng delivers it untransformed (samples of fewer than 8 bits packed from
// the high bit down, 16-bit samples high byte first), turned into colours and opacities exactly as Qt's
// PNG reader shows them once converted to 32-bit ARGB. Qt decoded PNG files before this reader did, and
// the preview must not change, so Qt's particular results are kept:
//  - a gray value that tRNS makes transparent is transparent black at 2, 4 and 8 bits (Qt clears its
//    colour-table entry), but keeps its black or white at 1 bit and its gray at 16 bits;
//  - a palette index beyond the palette shows entry 0, except in a 1-bit picture with a one-colour
//    palette, where index 1 is white (Qt's two-colour table keeps its own second entry);
//  - a 16-bit sample v becomes the 8-bit (v + 128 - ((v + 128) >> 8)) >> 8, v * 255 / 65535 rounded;
//  - the tRNS colour of an 8-bit RGB picture is compared by the low byte of each of its samples.
// A 16-bit RGB picture with tRNS, which Qt 6.4 garbles (it reads three samples a pixel into room for
// four), is transparent where all three samples equal those of tRNS, as in a 16-bit gray one.

#include <array>
#include <cstdint>
#include <optional>

#include "decoders/png/PngLayout.h"
#include "picture/ColourValue.h"

namespace decoders::png {

struct Pixel {
    ColourValue colour = ColourBlack;
    std::uint8_t opacity = 255;  // not premultiplied
};

class PngPixels {
public:
    explicit PngPixels(const PngLayout& layout);

    // Whether any pixel can be less than opaque: the file has an alpha channel or a tRNS chunk.
    bool HasTransparency() const { return transparency_; }

    // Pixel `index` of `row`, which holds at least index + 1 pixels.
    Pixel At(const unsigned char* row, std::uint64_t index) const;
    // The first `count` pixels of `row` into `pixels`, as At gives them, the kind of pixel chosen once
    // for the row: for the averaged copy, which takes every pixel.
    void RowInto(const unsigned char* row, std::uint64_t count, Pixel* pixels) const;

private:
    enum class Kind { Table, Gray16, Rgb8, Rgb16, GrayAlpha8, GrayAlpha16, RgbAlpha8, RgbAlpha16 };

    void FillGrayTable(const PngLayout& layout);
    void FillPaletteTable(const PngLayout& layout);

    Kind kind_ = Kind::Table;
    int bitDepth_ = 8;
    bool transparency_ = false;
    std::optional<std::array<std::uint16_t, 3>> transparent_;
    std::array<Pixel, 256> table_{};  // gray values or palette indices of up to 8 bits
};

}  // namespace decoders::png
