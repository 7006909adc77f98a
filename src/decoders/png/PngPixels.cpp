/*
 * Turns the raw samples of a PNG row into colours with opacity. The constructor settles from the
 * layout how a pixel is coded, and for palettes and gray of up to 8 bits it works out the result
 * for each sample value beforehand, in a table. At then decodes one pixel by that kind, from the
 * table or straight from the row's bytes, and RowInto does the same for a run of pixels. Nothing
 * changes after construction, so both may be called in any order.
 */
#include "decoders/png/PngPixels.h"

namespace decoders::png {
namespace {

// Qt's conversion of a 16-bit channel to 8 bits.
constexpr std::uint32_t Eight(std::uint32_t sample) { return (sample + 128 - ((sample + 128) >> 8)) >> 8; }

// Built byte by byte, so the result does not depend on the machine's byte order: 0x12, 0x34 gives
// 0x1234.
std::uint32_t Sample16(const unsigned char* at) { return static_cast<std::uint32_t>(at[0]) << 8 | at[1]; }

}  // namespace

PngPixels::PngPixels(const PngLayout& layout) : bitDepth_(layout.bitDepth), transparent_(layout.transparentSample) {
    // The bit of value 4 in a PNG colour type marks an alpha channel (types 4 and 6). Palette
    // opacities count by being present, even if each of them is 255.
    transparency_ = (layout.colourType & 4) != 0 || transparent_.has_value() || !layout.paletteOpacity.empty();
    const bool sixteen = layout.bitDepth == 16;
    switch (layout.colourType) {
        case Gray:
            if (sixteen) {
                kind_ = Kind::Gray16;
            } else {
                // kind_ keeps its initial Table here and for palettes, so At looks both up the
                // same way.
                FillGrayTable(layout);
            }
            break;
        case Palette:
            FillPaletteTable(layout);
            break;
        case Rgb: kind_ = sixteen ? Kind::Rgb16 : Kind::Rgb8; break;
        case GrayAlpha: kind_ = sixteen ? Kind::GrayAlpha16 : Kind::GrayAlpha8; break;
        default: kind_ = sixteen ? Kind::RgbAlpha16 : Kind::RgbAlpha8; break;
    }
}

void PngPixels::FillGrayTable(const PngLayout& layout) {
    const std::uint32_t values = 1u << layout.bitDepth;
    for (std::uint32_t v = 0; v < values; ++v) {
        // Spreads the values over 0 to 255 without a remainder: at 2 bits, 1 becomes 1 * 255 / 3 =
        // 85; at 8 bits each value stays as it is.
        const std::uint32_t gray = v * 255 / (values - 1);
        table_[v].colour = ColourOf(gray, gray, gray);
    }
    // The tRNS sample has 16 bits and may exceed what the depth can code; no pixel can match it
    // then, and as an index it could lie outside the table.
    if (!transparent_ || (*transparent_)[0] >= values) return;
    Pixel& clear = table_[(*transparent_)[0]];
    clear.opacity = 0;
    if (layout.bitDepth > 1) clear.colour = ColourBlack;
}

void PngPixels::FillPaletteTable(const PngLayout& layout) {
    const std::size_t entries = std::size_t{1} << layout.bitDepth;
    const std::size_t colours = layout.palette.size();
    // The palette may be longer or shorter than the depth can index, so both bound the loop.
    // Entries past the end of the opacities keep their default of 255.
    for (std::size_t i = 0; i < entries && i < colours; ++i) {
        const auto& rgb = layout.palette[i];
        table_[i].colour = ColourOf(rgb[0], rgb[1], rgb[2]);
        if (i < layout.paletteOpacity.size()) table_[i].opacity = layout.paletteOpacity[i];
    }
    // Returns early, as the loop below would overwrite entry 1 with entry 0.
    if (layout.bitDepth == 1 && colours < 2) {
        table_[1] = Pixel{ColourWhite, 255};
        return;
    }
    for (std::size_t i = colours; i < entries; ++i) table_[i] = table_[0];
}

Pixel PngPixels::At(const unsigned char* row, std::uint64_t index) const {
    switch (kind_) {
        case Kind::Table: {
            if (bitDepth_ == 8) return table_[row[index]];
            const std::uint64_t bit = index * static_cast<std::uint64_t>(bitDepth_);
            // The first pixel sits in the high bits of its byte. At 2 bits, pixel 5 starts at bit
            // 10, which is bit 2 of byte 1: the shift is 8 - 2 - 2 = 4, and the mask 3 keeps its
            // two bits.
            const unsigned shift = 8 - static_cast<unsigned>(bitDepth_) - static_cast<unsigned>(bit % 8);
            return table_[(row[bit / 8] >> shift) & ((1u << bitDepth_) - 1)];
        }
        case Kind::Gray16: {
            const std::uint32_t v = Sample16(row + 2 * index);
            // Compared at the full 16 bits, before Eight, because many neighbouring samples share
            // one 8-bit value and would turn transparent too.
            const bool clear = transparent_ && v == (*transparent_)[0];
            return {ColourOf(Eight(v), Eight(v), Eight(v)), static_cast<std::uint8_t>(clear ? 0 : 255)};
        }
        case Kind::Rgb8: {
            const unsigned char* p = row + 3 * index;
            const bool clear = transparent_ && p[0] == ((*transparent_)[0] & 0xFF) &&
                               p[1] == ((*transparent_)[1] & 0xFF) && p[2] == ((*transparent_)[2] & 0xFF);
            return {ColourOf(p[0], p[1], p[2]), static_cast<std::uint8_t>(clear ? 0 : 255)};
        }
        case Kind::Rgb16: {
            const unsigned char* p = row + 6 * index;
            const std::uint32_t r = Sample16(p), g = Sample16(p + 2), b = Sample16(p + 4);
            const bool clear = transparent_ && r == (*transparent_)[0] && g == (*transparent_)[1] &&
                               b == (*transparent_)[2];
            return {ColourOf(Eight(r), Eight(g), Eight(b)), static_cast<std::uint8_t>(clear ? 0 : 255)};
        }
        case Kind::GrayAlpha8: {
            const unsigned char* p = row + 2 * index;
            return {ColourOf(p[0], p[0], p[0]), p[1]};
        }
        case Kind::GrayAlpha16: {
            const unsigned char* p = row + 4 * index;
            const std::uint32_t gray = Eight(Sample16(p));
            // Opacity is reduced by the same rule as the gray: 65535 gives (65663 - 256) >> 8 =
            // 255, so a fully opaque sample stays opaque.
            return {ColourOf(gray, gray, gray), static_cast<std::uint8_t>(Eight(Sample16(p + 2)))};
        }
        case Kind::RgbAlpha8: {
            const unsigned char* p = row + 4 * index;
            return {ColourOf(p[0], p[1], p[2]), p[3]};
        }
        case Kind::RgbAlpha16: {
            const unsigned char* p = row + 8 * index;
            return {ColourOf(Eight(Sample16(p)), Eight(Sample16(p + 2)), Eight(Sample16(p + 4))),
                    static_cast<std::uint8_t>(Eight(Sample16(p + 6)))};
        }
    }
    return {};
}

void PngPixels::RowInto(const unsigned char* row, std::uint64_t count, Pixel* pixels) const {
    // The kinds of most photos and drawings in loops of their own; the rest pixel by pixel.
    if (kind_ == Kind::Rgb8 && !transparent_) {
        for (std::uint64_t i = 0; i < count; ++i, row += 3) pixels[i] = {ColourOf(row[0], row[1], row[2]), 255};
    } else if (kind_ == Kind::RgbAlpha8) {
        for (std::uint64_t i = 0; i < count; ++i, row += 4) pixels[i] = {ColourOf(row[0], row[1], row[2]), row[3]};
    } else if (kind_ == Kind::Table && bitDepth_ == 8) {
        for (std::uint64_t i = 0; i < count; ++i) pixels[i] = table_[row[i]];
    } else {
        for (std::uint64_t i = 0; i < count; ++i) pixels[i] = At(row, i);
    }
}

}  // namespace decoders::png
