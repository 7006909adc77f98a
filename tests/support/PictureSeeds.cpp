#include "PictureSeeds.h"

#include <cstdint>

#include "BitmapFiles.h"

namespace testing_support {
namespace {

// Offsets in a file with the 40-byte header.
constexpr std::size_t OffsetField = 10;
constexpr std::size_t HeaderSizeField = 14;
constexpr std::size_t WidthField = 18;
constexpr std::size_t HeightField = 22;
constexpr std::size_t PlanesField = 26;
constexpr std::size_t DepthField = 28;
constexpr std::size_t ColoursUsedField = 46;
constexpr std::size_t DataAfterHeader = 54;

constexpr std::uint32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, White = 0xFFFFFF, Black = 0;

std::string Patch16(std::string file, std::size_t at, std::uint32_t v) {
    file[at] = static_cast<char>(v & 0xFF);
    file[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    return file;
}
std::string Patch32(std::string file, std::size_t at, std::uint32_t v) {
    return Patch16(Patch16(std::move(file), at, v & 0xFFFF), at + 2, v >> 16);
}

BitmapLayout Layout(int width, int height, int bitsPerPixel, std::uint32_t compression = 0,
                    std::vector<std::uint32_t> palette = {}) {
    BitmapLayout l;
    l.width = width;
    l.height = height;
    l.bitsPerPixel = bitsPerPixel;
    l.compression = compression;
    l.palette = std::move(palette);
    return l;
}

// 2 x 2, 24 bits: red green / blue white.
std::string Sound24() { return BitmapFile(Layout(2, 2, 24), {Red, Green, Blue, White}); }

// A run-length file of width x height with the palette and the coded data given byte by byte.
std::string RunLength(int width, int height, std::uint32_t compression, std::vector<std::uint32_t> palette,
                      const std::string& data) {
    const BitmapLayout l = Layout(width, height, compression == 1 ? 8 : 4, compression, std::move(palette));
    std::string file = BitmapFile(l, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0));
    file.resize(DataAfterHeader + 4 * l.palette.size());
    file += data;
    return Patch32(file, 2, static_cast<std::uint32_t>(file.size()));
}
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

std::string BitFields(int bitsPerPixel, std::array<std::uint32_t, 4> masks, int width,
                      std::uint32_t rawPixel) {
    BitmapLayout l = Layout(width, 1, bitsPerPixel, 3);
    l.masks = masks;
    std::string file = BitmapFile(l, std::vector<std::uint32_t>(static_cast<std::size_t>(width), 0));
    const std::size_t data = DataAfterHeader + 12;
    const int bytes = bitsPerPixel / 8;
    for (int i = 0; i < width * bytes; ++i) {
        file[data + static_cast<std::size_t>(i)] = static_cast<char>((rawPixel >> (8 * (i % bytes))) & 0xFF);
    }
    return file;
}

BitmapLayout WithHeader(BitmapLayout l, int headerSize, std::uint32_t compression = 0,
                        std::array<std::uint32_t, 4> masks = {}) {
    l.headerSize = headerSize;
    l.compression = compression;
    l.masks = masks;
    return l;
}

constexpr std::array<std::uint32_t, 4> Argb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr std::uint32_t Opaque = 0xFF000000;

}  // namespace

std::vector<PictureSeed> PictureSeeds() {
    const std::string sound = Sound24();
    const std::string rle8 = BitmapFile(Layout(4, 2, 8, 1, {White, Red}), {0, 0, 1, 1, 1, 1, 0, 0});
    BitmapLayout core = Layout(2, 2, 24);
    core.headerSize = 12;
    const std::string coreFile = BitmapFile(core, {Red, Green, Blue, White});
    BitmapLayout topDown = Layout(3, 2, 1, 0, {Black, White});
    topDown.topDown = true;
    const std::string palette8 = BitmapFile(Layout(2, 1, 8, 0, std::vector<std::uint32_t>(200, Green)), {0, 1});
    const std::string palette4 = BitmapFile(Layout(2, 1, 4, 0, std::vector<std::uint32_t>(16, Blue)), {0, 1});
    const std::string os2 = BitmapFile(WithHeader(Layout(2, 2, 8, 0, {Red, Green, Blue, White}), 64), {0, 1, 2, 3});
    const std::string os2Short =
        BitmapFile(WithHeader(Layout(4, 1, 4, 0, {Black, White, Red, Green}), 16), {0, 1, 2, 3});
    const std::string alpha = BitmapFile(WithHeader(Layout(2, 2, 32), 124, 3, Argb),
                                         {Red | Opaque, Green, Blue | Opaque, White | Opaque});

    return {
        // Sound pictures.
        {"sound-24bit-2x2.bmp", sound},
        {"sound-1bit-top-down.bmp", BitmapFile(topDown, {0, 1, 0, 1, 0, 1})},
        {"sound-rle4-4x2.bmp", BitmapFile(Layout(4, 2, 4, 2, {Black, White, Red, Green, Blue}), {2, 2, 3, 3, 4, 4, 1, 1})},
        {"sound-bitfields-565.bmp", [] {
             BitmapLayout l = Layout(2, 1, 16, 3);
             l.masks = {0xF800, 0x07E0, 0x001F};
             return BitmapFile(l, {Red, Blue});
         }()},
        {"sound-core-header.bmp", coreFile},
        {"sound-os2-header.bmp", os2},
        {"sound-os2-short-header.bmp", os2Short},
        // Opacity from an alpha mask: in a V5 header, after a 40-byte one (BI_ALPHABITFIELDS), and in
        // 4 bits of a 16-bit pixel.
        {"sound-alpha-v5-header.bmp", alpha},
        {"sound-alpha-bitfields.bmp", BitmapFile(WithHeader(Layout(2, 1, 32), 40, 6, Argb), {Green, Red | Opaque})},
        {"sound-alpha-16bit.bmp",
         BitmapFile(WithHeader(Layout(2, 1, 16), 108, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}), {Red | Opaque, Blue})},
        // Channels of 10 bits, and one of all 32.
        {"sound-bitfields-10bit.bmp",
         BitmapFile(WithHeader(Layout(2, 1, 32), 40, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}), {Red, White})},
        {"sound-bitfields-32bit-channel.bmp", BitFields(32, {0xFFFFFFFF, 0, 0, 0}, 2, 0xFFFFFFFF)},
        {"empty.bmp", ""},
        // Truncated headers.
        {"cut-after-bm.bmp", "BM"},
        {"cut-in-file-header.bmp", sound.substr(0, 10)},
        {"cut-after-file-header.bmp", sound.substr(0, 14)},
        {"cut-in-info-header.bmp", sound.substr(0, 30)},
        {"cut-in-core-header.bmp", coreFile.substr(0, 20)},
        // Cut in the padding of the last row (every pixel there), and in the last pixel.
        {"cut-in-last-row-padding.bmp", sound.substr(0, sound.size() - 1)},
        {"cut-in-last-pixel.bmp", sound.substr(0, sound.size() - 3)},
        {"cut-in-os2-short-header.bmp", os2Short.substr(0, 14 + 12)},
        {"cut-in-alpha-v5-header.bmp", alpha.substr(0, 14 + 100)},
        {"not-bm.bmp", "BA" + sound.substr(2)},
        // Dimensions.
        {"width-zero.bmp", Patch32(sound, WidthField, 0)},
        {"height-zero.bmp", Patch32(sound, HeightField, 0)},
        {"width-negative.bmp", Patch32(sound, WidthField, static_cast<std::uint32_t>(-2))},
        {"height-most-negative.bmp", Patch32(sound, HeightField, 0x80000000u)},
        {"width-huge.bmp", Patch32(sound, WidthField, 0x7FFFFFFF)},
        {"height-huge.bmp", Patch32(sound, HeightField, 0x7FFFFFFF)},
        {"core-header-huge.bmp", Patch16(Patch16(coreFile, 18, 0xFFFF), 20, 0xFFFF)},
        // 65536 x 65536 = 2^32 pixels, and 65537 x 65537, which a 32-bit product takes for 131073.
        {"pixels-overflow-32bit.bmp", Patch32(Patch32(sound, WidthField, 0x10000), HeightField, 0x10000)},
        {"pixels-overflow-32bit-rle8.bmp", Patch32(Patch32(rle8, WidthField, 0x10001), HeightField, 0x10001)},
        // Pixel formats and planes.
        {"bits-0.bmp", Patch16(sound, DepthField, 0)},
        {"bits-3.bmp", Patch16(sound, DepthField, 3)},
        {"bits-64.bmp", Patch16(sound, DepthField, 64)},
        {"planes-2.bmp", Patch16(sound, PlanesField, 2)},
        // 64 is the size of the OS/2 2.x header: this 70-byte file is shorter than the 78 bytes of
        // headers that it claims. 20 is the size of no header.
        {"header-size-64.bmp", Patch32(sound, HeaderSizeField, 64)},
        {"header-size-20.bmp", Patch32(sound, HeaderSizeField, 20)},
        // OS/2 2.x compressions: Huffman 1D (3; at 32 bits too, where a Windows header's 3 means bit
        // fields) and RLE24 (4), neither decoded.
        {"os2-huffman-1d.bmp", Patch32(BitmapFile(WithHeader(Layout(2, 1, 1, 0, {Black, White}), 64), {0, 1}), 30, 3)},
        {"os2-3-at-32-bits.bmp", Patch32(BitmapFile(WithHeader(Layout(2, 1, 32), 64), {Red, Green}), 30, 3)},
        {"os2-rle24.bmp", Patch32(BitmapFile(WithHeader(Layout(2, 1, 24), 64), {Red, Green}), 30, 4)},
        // Palettes larger than the file: 200 colours of which 10 are there; a count of 2^32 - 1 for
        // 4 bits, of which 2 colours are there.
        {"palette-past-file.bmp", palette8.substr(0, DataAfterHeader + 40)},
        {"palette-count-huge.bmp", Patch32(palette4, ColoursUsedField, 0xFFFFFFFF).substr(0, DataAfterHeader + 8)},
        // Run-length data. 4 x 2, palette white, red: bottom row 9 red (past the row), top row white.
        {"rle8-run-past-row.bmp", RunLength(4, 2, 1, {White, Red}, Bytes({9, 1, 0, 0, 4, 0, 0, 1}))},
        // 3 x 2, palette white, red, green: bottom row a run of 7 of "red green" (past the row).
        {"rle4-run-past-row.bmp", RunLength(3, 2, 2, {White, Red, Green}, Bytes({7, 0x12, 0, 0, 3, 0, 0, 1}))},
        // 2 x 1: 4 pixels given one by one in a row of 2.
        {"rle8-literal-past-row.bmp", RunLength(2, 1, 1, {White, Red, Green}, Bytes({0, 4, 1, 1, 2, 2, 0, 1}))},
        // 2 x 2: bottom row red, then a move 5 rows up, out of the picture.
        {"rle8-delta-past-picture.bmp", RunLength(2, 2, 1, {White, Red}, Bytes({2, 1, 0, 2, 1, 5}))},
        {"rle8-run-past-file.bmp", RunLength(4, 2, 1, {White, Red}, Bytes({4, 1, 0, 0, 4}))},
        {"rle8-literal-past-file.bmp", RunLength(4, 2, 1, {White, Red}, Bytes({0, 200, 1, 1, 1, 1, 1}))},
        {"rle4-literal-past-file.bmp", RunLength(4, 2, 2, {White, Red}, Bytes({0, 200, 0x11, 0x11}))},
        {"rle8-delta-past-file.bmp", RunLength(4, 2, 1, {White, Red}, Bytes({4, 1, 0, 2}))},
        // Without the end-of-bitmap mark, all pixels there; and with only the bottom row.
        {"rle8-without-end-of-bitmap.bmp", RunLength(4, 2, 1, {White, Red}, Bytes({4, 1, 0, 0, 4, 0}))},
        {"rle8-without-last-row.bmp", RunLength(4, 2, 1, {White, Red}, Bytes({4, 1, 0, 0}))},
        {"rle8-top-down.bmp", Patch32(rle8, HeightField, static_cast<std::uint32_t>(-2))},
        // Bit fields: no masks at all (every pixel black), a red mask of zero (no red in white), masks
        // cut off by the end of the file, and a mask with a gap.
        {"bitfields-zero-masks.bmp", BitFields(32, {0, 0, 0}, 2, 0xFFFFFFFF)},
        {"bitfields-zero-red-mask.bmp", BitFields(16, {0, 0x07E0, 0x001F}, 2, 0xFFFF)},
        {"bitfields-masks-past-file.bmp", BitFields(32, {0xFF0000, 0xFF00, 0xFF}, 2, 0).substr(0, DataAfterHeader + 4)},
        {"bitfields-mask-with-gap.bmp", BitFields(32, {0xF0F0, 0xFF0000, 0xFF}, 2, 0)},
        // BI_ALPHABITFIELDS whose alpha mask the file's end cuts off; an alpha mask with a gap; and
        // the alpha mask of a V5 header over uncompressed pixels, whose fourth byte (0 here) is unused.
        {"alpha-mask-past-file.bmp",
         BitmapFile(WithHeader(Layout(2, 1, 32), 40, 6, Argb), {Green, Red}).substr(0, DataAfterHeader + 12)},
        {"alpha-mask-with-gap.bmp",
         BitmapFile(WithHeader(Layout(2, 1, 32), 124, 3, {0xFF0000, 0xFF00, 0xFF, 0xF00F0000}), {Red, Green})},
        {"rgb32-with-alpha-mask.bmp", BitmapFile(WithHeader(Layout(2, 1, 32), 124, 0, Argb), {Red, Green})},
        // Where the pixel data begins.
        {"data-offset-past-end.bmp", Patch32(sound, OffsetField, 0xFFFFFFF0)},
        {"data-offset-at-end.bmp", Patch32(sound, OffsetField, static_cast<std::uint32_t>(sound.size()))},
        {"data-offset-in-header.bmp", Patch32(sound, OffsetField, 20)},
    };
}

}  // namespace testing_support
