#include "decoders/bitmap/BitmapHeader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "decoders/PictureLimits.h"
#include "decoders/bitmap/BitmapBytes.h"

namespace decoders::bitmap {
namespace {

constexpr std::uint64_t FileHeaderSize = 14;
constexpr std::uint64_t CoreHeaderSize = 12;
// The OS/2 2.x header comes in a short form of 16 bytes and a full one of 64.
constexpr std::uint64_t Os2ShortHeaderSize = 16;
constexpr std::uint64_t Os2HeaderSize = 64;
// The Windows headers hold the red, green and blue masks from 52 bytes on, the alpha mask from 56 on;
// the masks a shorter header lacks follow it.
constexpr std::uint64_t HeaderWithColourMasksSize = 52;
constexpr std::uint64_t HeaderWithAlphaMaskSize = 56;

struct FileHeader {
    std::uint64_t declaredPixelOffset = 0;  // 0: the pixels follow the palette
    std::uint64_t infoHeaderSize = 0;
};

// The info header: the layout it gives, and the fields that are checked or used while the rest of the
// headers is read.
struct InfoHeader {
    Layout layout;
    std::uint32_t planes = 0;
    std::uint64_t coloursUsed = 0;  // 0: as many as the depth can address
    std::uint64_t paletteEntrySize = 4;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    std::size_t masksInHeader = 0;         // how many of them the info header itself holds
    std::uint64_t tablesOffset = 0;        // where the masks that follow the header, or the palette, begin
};

bool IsOs2Header(std::uint64_t size) { return size == Os2ShortHeaderSize || size == Os2HeaderSize; }

bool IsKnownInfoHeaderSize(std::uint64_t size) {
    return size == CoreHeaderSize || IsOs2Header(size) || size == 40 || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

bool IsBitFields(std::uint32_t compression) {
    return compression == BiBitfields || compression == BiAlphaBitfields;
}

// The file header and the size of the info header that follows it, which tells the info header's kind.
FileHeader ReadFileHeader(std::istream& in, std::uint64_t fileSize) {
    if (fileSize < FileHeaderSize + 4) Invalid();  // too short for the headers, "BM" or not
    unsigned char bytes[FileHeaderSize + 4];
    ReadAt(in, 0, bytes, sizeof bytes);
    if (bytes[0] != 'B' || bytes[1] != 'M') Invalid();
    FileHeader file;
    file.declaredPixelOffset = Le32(bytes + 10);
    file.infoHeaderSize = Le32(bytes + 14);
    if (!IsKnownInfoHeaderSize(file.infoHeaderSize)) Invalid();
    if (FileHeaderSize + file.infoHeaderSize > fileSize) Invalid();
    return file;
}

// The OS/2 core header: 16-bit sizes, always bottom-up and uncompressed, palette entries of 3 bytes.
InfoHeader ParseCoreHeader(const std::vector<unsigned char>& header) {
    InfoHeader info;
    info.layout.width = Le16(&header[4]);
    info.layout.height = Le16(&header[6]);
    info.planes = Le16(&header[8]);
    info.layout.bitsPerPixel = static_cast<int>(Le16(&header[10]));
    info.paletteEntrySize = 3;
    if (info.layout.bitsPerPixel == 16 || info.layout.bitsPerPixel == 32) Invalid();
    return info;
}

// The first 16 bytes, which the OS/2 2.x and the Windows headers share: 32-bit sizes, planes and depth.
// A negative height means the rows run top-down.
InfoHeader ParseSizeAndDepth(const std::vector<unsigned char>& header) {
    InfoHeader info;
    Layout& layout = info.layout;
    const auto width = static_cast<std::int32_t>(Le32(&header[4]));
    const auto height = static_cast<std::int32_t>(Le32(&header[8]));
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) Invalid();
    layout.width = static_cast<std::uint64_t>(width);
    layout.topDown = height < 0;
    layout.height = static_cast<std::uint64_t>(height < 0 ? -std::int64_t{height} : height);
    info.planes = Le16(&header[12]);
    layout.bitsPerPixel = static_cast<int>(Le16(&header[14]));
    return info;
}

// The OS/2 2.x header. The full form has the compression and the colours used where the Windows header
// has them; the short form has neither, which makes it uncompressed with a full palette. Its own
// compressions, Huffman 1D and RLE24, are refused, and it knows no bit fields.
InfoHeader ParseOs2Header(const std::vector<unsigned char>& header) {
    InfoHeader info = ParseSizeAndDepth(header);
    if (header.size() == Os2HeaderSize) {
        info.layout.compression = Le32(&header[16]);
        info.coloursUsed = Le32(&header[32]);
    }
    const std::uint32_t compression = info.layout.compression;
    if (compression != BiRgb && compression != BiRle8 && compression != BiRle4) Invalid();
    return info;
}

// A Windows info header of 40 bytes or more, with the masks it holds.
InfoHeader ParseWindowsHeader(const std::vector<unsigned char>& header) {
    InfoHeader info = ParseSizeAndDepth(header);
    info.layout.compression = Le32(&header[16]);
    info.coloursUsed = Le32(&header[32]);
    info.masksInHeader = header.size() >= HeaderWithAlphaMaskSize      ? 4
                         : header.size() >= HeaderWithColourMasksSize ? 3
                                                                      : 0;
    for (std::size_t i = 0; i < info.masksInHeader; ++i) info.masks[i] = Le32(&header[40 + 4 * i]);
    return info;
}

// The masks that the compression names and the header lacks follow it: red, green and blue, and alpha
// for BI_ALPHABITFIELDS.
void ReadMasksAfterHeader(std::istream& in, std::uint64_t fileSize, InfoHeader& info) {
    const std::size_t named = info.layout.compression == BiAlphaBitfields ? 4 : 3;
    if (info.masksInHeader >= named) return;
    const std::uint64_t maskBytes = 4 * (named - info.masksInHeader);
    if (info.tablesOffset + maskBytes > fileSize) Invalid();
    unsigned char bytes[16];
    ReadAt(in, info.tablesOffset, bytes, maskBytes);
    for (std::size_t i = info.masksInHeader; i < named; ++i) info.masks[i] = Le32(bytes + 4 * (i - info.masksInHeader));
    info.tablesOffset += maskBytes;
}

InfoHeader ReadInfoHeader(std::istream& in, std::uint64_t fileSize, std::uint64_t headerSize) {
    std::vector<unsigned char> header(headerSize);
    ReadAt(in, FileHeaderSize, header.data(), headerSize);
    InfoHeader info = headerSize == CoreHeaderSize ? ParseCoreHeader(header)
                      : IsOs2Header(headerSize)    ? ParseOs2Header(header)
                                                   : ParseWindowsHeader(header);
    info.tablesOffset = FileHeaderSize + headerSize;
    // Only a Windows header gets this far with bit fields.
    if (IsBitFields(info.layout.compression)) ReadMasksAfterHeader(in, fileSize, info);
    return info;
}

void CheckSizeAndPlanes(const InfoHeader& info) {
    if (info.layout.width == 0 || info.layout.height == 0 || info.planes != 1) Invalid();
}

// Each compression allows only some depths; run-length data is only ever bottom-up.
void CheckDepthForCompression(const Layout& layout) {
    const int bpp = layout.bitsPerPixel;
    switch (layout.compression) {
        case BiRgb:
            // Windows CE's 2 bits a pixel: valid, but neither Qt nor this reader decodes it.
            if (bpp == 2) throw UnsupportedPicture("2 Bit je Pixel");
            if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Invalid();
            break;
        case BiRle8:
            if (bpp != 8 || layout.topDown) Invalid();
            break;
        case BiRle4:
            if (bpp != 4 || layout.topDown) Invalid();
            break;
        case BiBitfields:
        case BiAlphaBitfields:
            if (bpp != 16 && bpp != 32) Invalid();
            break;
        case BiJpeg: throw UnsupportedPicture("eingebettetes JPEG");
        case BiPng: throw UnsupportedPicture("eingebettetes PNG");
        default:
            Invalid();
    }
}

// Comes before anything is sized by the picture's width or height.
void CheckPixelLimit(const Layout& layout, std::uint64_t maxPixels) {
    if (MorePixelsThan(layout.width, layout.height, maxPixels)) throw PictureTooLarge(layout.width, layout.height);
}

// The channels of 16 and 32 bits per pixel: the given masks for bit fields, else the fixed 5-5-5 and
// 8-8-8 layouts without alpha. An uncompressed pixel's top bits are unused even where a V4 or V5 header
// names an alpha mask: writers leave 0 or anything there, which would hide or tint the picture.
void SetChannels(Layout& layout, std::array<std::uint32_t, 4> masks) {
    if (layout.compression == BiRgb && layout.bitsPerPixel == 16) {
        masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (layout.compression == BiRgb && layout.bitsPerPixel == 32) {
        masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
    if (layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32) {
        for (std::size_t i = 0; i < masks.size(); ++i) layout.channels[i] = Channel(masks[i]);
    }
}

// The palette of up to 8 bits per pixel, no longer than the depth can address. Returns where it ends.
std::uint64_t ReadPalette(std::istream& in, std::uint64_t fileSize, InfoHeader& info) {
    Layout& layout = info.layout;
    if (layout.bitsPerPixel > 8) return info.tablesOffset;
    const std::uint64_t addressable = std::uint64_t{1} << layout.bitsPerPixel;
    const std::uint64_t entries =
        info.coloursUsed == 0 ? addressable : std::min(info.coloursUsed, addressable);
    const std::uint64_t paletteEnd = info.tablesOffset + entries * info.paletteEntrySize;
    if (paletteEnd > fileSize) Invalid();
    std::vector<unsigned char> data(entries * info.paletteEntrySize);
    ReadAt(in, info.tablesOffset, data.data(), data.size());
    for (std::uint64_t i = 0; i < entries; ++i) {
        const unsigned char* entry = &data[i * info.paletteEntrySize];
        layout.palette.push_back(ColourOf(entry[2], entry[1], entry[0]));
    }
    return paletteEnd;
}

// The declared offset of the pixel data, or the end of the palette when none is declared; it lies
// after the info header and within the file.
std::uint64_t PixelOffset(const FileHeader& file, std::uint64_t paletteEnd, std::uint64_t fileSize) {
    const std::uint64_t offset = file.declaredPixelOffset == 0 ? paletteEnd : file.declaredPixelOffset;
    if (offset < FileHeaderSize + file.infoHeaderSize || offset > fileSize) Invalid();
    return offset;
}

}  // namespace

Layout ReadLayout(std::istream& in, std::uint64_t fileSize, std::uint64_t maxPixels) {
    const FileHeader file = ReadFileHeader(in, fileSize);
    InfoHeader info = ReadInfoHeader(in, fileSize, file.infoHeaderSize);
    CheckSizeAndPlanes(info);
    CheckDepthForCompression(info.layout);
    CheckPixelLimit(info.layout, maxPixels);
    SetChannels(info.layout, info.masks);
    const std::uint64_t paletteEnd = ReadPalette(in, fileSize, info);
    info.layout.pixelOffset = PixelOffset(file, paletteEnd, fileSize);
    return std::move(info.layout);
}

}  // namespace decoders::bitmap
