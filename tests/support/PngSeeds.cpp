/*
 * Builds the named PNG files of a seed list, sound ones first and then files with one thing wrong
 * or unusual. Sound files go from Layout through Sound to libpng's writer. Most of the others
 * start from such a file: Edited splits it into chunks, changes them and joins them with lengths
 * and CRCs that fit the new data, so that a reader meets the intended damage and not a stale
 * checksum. Cut shortens the finished bytes instead. PngSeeds gathers them all in a fixed order.
 */
#include "PngSeeds.h"

#include <cstdint>
#include <functional>

#include "PngFiles.h"

namespace testing_support {
namespace {

// Base and FilteredRows both rely on these, so that image data put in by WithImageData fits the
// base header: 4 rows of 1 + 3 * 6 = 19 bytes.
constexpr int Width = 6;
constexpr int Height = 4;

int Channels(int colourType) { return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1; }

PngLayout Layout(int colourType, int bitDepth, int width = Width, int height = Height, bool interlaced = false) {
    PngLayout l;
    l.colourType = colourType;
    l.bitDepth = bitDepth;
    l.width = width;
    l.height = height;
    l.interlaced = interlaced;
    // A full palette, so that every index of this depth has a colour. The multiplier is odd, which
    // keeps the colours distinct within 24 bits; the first is black.
    if (colourType == 3) {
        for (std::uint32_t i = 0; i < (1u << bitDepth); ++i) l.palette.push_back((i * 0x3B5F17u) & 0xFFFFFF);
    }
    return l;
}

// A pattern that reaches the whole range of the samples and differs from pixel to pixel.
std::string Sound(const PngLayout& l) {
    // Palette indices stay below the palette's size, and other samples below 2^bitDepth.
    const std::uint32_t values = l.colourType == 3 ? static_cast<std::uint32_t>(l.palette.size()) : 1u << l.bitDepth;
    PngSamples samples;
    for (int y = 0; y < l.height; ++y) {
        for (int x = 0; x < l.width; ++x) {
            for (int c = 0; c < Channels(l.colourType); ++c) {
                // The product wraps at 32 bits before the shift. At 8 bits gray the first two
                // samples are 0 and 45; the top-left pixel's first sample is 0 in every layout.
                const std::uint32_t v = static_cast<std::uint32_t>(x * 37 + y * 91 + c * 53) * 2654435761u >> 7;
                samples.push_back(static_cast<std::uint16_t>(v % values));
            }
        }
    }
    return PngFile(l, samples);
}

// The 6 x 4 RGB picture most damaged files start from: IHDR, IDAT, IEND.
std::string Base() { return Sound(Layout(2, 8)); }

// Lengths and CRCs are made anew, so a wrong CRC needs badCrc. Bytes after the last whole chunk of
// `file` are lost.
std::string Edited(const std::string& file, const std::function<void(std::vector<PngChunk>&)>& edit) {
    std::vector<PngChunk> chunks = PngChunks(file);
    edit(chunks);
    return PngOfChunks(chunks);
}

// The first chunk of the type, or chunks.size() when there is none: Insert then appends, but
// callers that index with the result need the chunk to be there.
std::size_t IndexOf(const std::vector<PngChunk>& chunks, const std::string& type) {
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].type == type) return i;
    }
    return chunks.size();
}

// `chunk` is taken by value, so a caller may pass an element of the same vector, as ihdr-twice
// does. Repeated inserts before IEND keep their order.
void Insert(std::vector<PngChunk>& chunks, const std::string& before, PngChunk chunk) {
    chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(IndexOf(chunks, before)), std::move(chunk));
}

// Changes the header alone: the IDAT still holds the 6 x 4 picture, whatever size is claimed.
std::string WithHeader(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, bool interlaced = false) {
    return Edited(Base(), [&](std::vector<PngChunk>& chunks) {
        chunks[0].data = PngHeaderData(width, height, bitDepth, colourType, interlaced);
    });
}

// The base picture's rows as the image data holds them before deflate: each row with filter type 0.
std::string FilteredRows(int filterType = 0) {
    // The bytes are the same for any filter type; the parameter changes just the byte that starts
    // each row.
    std::string rows;
    for (int y = 0; y < Height; ++y) {
        rows += static_cast<char>(filterType);
        for (int x = 0; x < 3 * Width; ++x) rows += static_cast<char>((x * 40 + y * 70) & 0xFF);
    }
    return rows;
}

std::string WithImageData(const std::string& idat) {
    return Edited(Base(), [&](std::vector<PngChunk>& chunks) { chunks[IndexOf(chunks, "IDAT")].data = idat; });
}

std::string Cut(const std::string& file, std::size_t size) { return file.substr(0, size); }

// A 132-byte ICC profile of no tags: its header is well formed, so libpng keeps the chunk.
std::string IccProfile() {
    // The 128 header bytes and a tag count of zero in 4 bytes make the 132 that the size field at
    // the start must state.
    std::string profile(128, '\0');
    profile.replace(0, 4, PngUint32(132));
    profile.replace(8, 4, PngUint32(0x02100000));  // version 2.1
    profile.replace(12, 4, "mntr");
    profile.replace(16, 4, "RGB ");
    profile.replace(20, 4, "XYZ ");
    profile.replace(36, 4, "acsp");
    profile.replace(68, 12, PngUint32(0x0000F6D6) + PngUint32(0x00010000) + PngUint32(0x0000D32D));  // D50
    return profile + PngUint32(0);
}

}  // namespace

// The compressed bytes come from the libpng and zlib in use, so another version of either may give
// different bytes for the same seed.
std::vector<PngSeed> PngSeeds() {
    std::vector<PngSeed> seeds;
    auto add = [&](const std::string& name, const std::string& bytes) { seeds.push_back({name + ".png", bytes}); };

    // Sound files of every kind.
    const struct {
        // The 15 pairs of colour type and bit depth that PNG allows.
        const char* name;
        int colourType;
        int bitDepth;
    } kinds[] = {{"gray-1bit", 0, 1},       {"gray-2bit", 0, 2},       {"gray-4bit", 0, 4},   {"gray-8bit", 0, 8},
                 {"gray-16bit", 0, 16},     {"rgb-8bit", 2, 8},        {"rgb-16bit", 2, 16},  {"palette-1bit", 3, 1},
                 {"palette-2bit", 3, 2},    {"palette-4bit", 3, 4},    {"palette-8bit", 3, 8}, {"gray-alpha-8bit", 4, 8},
                 {"gray-alpha-16bit", 4, 16}, {"rgba-8bit", 6, 8},     {"rgba-16bit", 6, 16}};
    for (const auto& kind : kinds) add(std::string("sound-") + kind.name, Sound(Layout(kind.colourType, kind.bitDepth)));
    PngLayout gray = Layout(0, 8);
    // The pattern's top-left sample is 0, so at least that pixel is transparent.
    gray.transparent = {0};
    add("sound-gray-trns", Sound(gray));
    PngLayout rgb = Layout(2, 8);
    rgb.transparent = {0, 0, 0};
    add("sound-rgb-trns", Sound(rgb));
    PngLayout palette = Layout(3, 4);
    // Four opacities for 16 colours: the entries beyond them count as opaque.
    palette.paletteOpacity = {0, 60, 120, 180};
    add("sound-palette-trns", Sound(palette));
    // At 9 x 9 and 11 x 5 all seven Adam7 passes have pixels; at 1 x 1 just the first has. 11
    // pixels of 2 bits also end a full row inside a byte.
    add("sound-interlaced-rgb", Sound(Layout(2, 8, 9, 9, true)));
    add("sound-interlaced-gray-2bit", Sound(Layout(0, 2, 11, 5, true)));
    add("sound-interlaced-rgba-16bit", Sound(Layout(6, 16, 9, 9, true)));
    add("sound-interlaced-1x1", Sound(Layout(2, 8, 1, 1, true)));
    PngLayout gamma = Layout(2, 8);
    gamma.gamma = 0.8;
    add("sound-gama", Sound(gamma));
    PngLayout srgb = Layout(2, 8);
    srgb.srgb = true;
    add("sound-srgb", Sound(srgb));
    add("sound-iccp", Edited(Base(), [](std::vector<PngChunk>& chunks) {
            // The profile's name, its terminating zero and compression method 0; the length is
            // given because the literal would otherwise end at the first zero.
            Insert(chunks, "IDAT", {"iCCP", std::string("icc\0\0", 5) + Deflated(IccProfile())});
        }));
    add("sound-text", Edited(Base(), [](std::vector<PngChunk>& chunks) {
            Insert(chunks, "IDAT", {"tEXt", std::string("Title\0before", 12)});
            Insert(chunks, "IEND", {"tEXt", std::string("Comment\0after", 13)});
        }));
    add("sound-idat-split", Edited(Base(), [](std::vector<PngChunk>& chunks) {
            // Copied, since the chunk is erased next. The pieces follow an empty IDAT, 7 bytes
            // each, so the zlib stream crosses many chunk borders but stays in order.
            const std::string data = chunks[IndexOf(chunks, "IDAT")].data;
            chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(IndexOf(chunks, "IDAT")));
            Insert(chunks, "IEND", {"IDAT", ""});
            for (std::size_t at = 0; at < data.size(); at += 7) Insert(chunks, "IEND", {"IDAT", data.substr(at, 7)});
        }));

    // Cut short.
    const std::string base = Base();
    // The signature, then IHDR: length 4, type 4, data 13 and CRC 4.
    const std::size_t afterHeader = 8 + 25;
    add("empty", "");
    add("not-png", "GIF89a this is no PNG at all");
    add("cut-in-signature", Cut(base, 4));
    add("cut-after-signature", Cut(base, 8));
    add("cut-in-ihdr", Cut(base, 20));
    add("cut-after-ihdr", Cut(base, afterHeader));
    // 8 of the 20 bytes are the chunk's length and type, so 12 bytes of image data remain.
    add("cut-in-idat", Cut(base, afterHeader + 20));
    add("cut-before-iend", Cut(base, base.size() - 12));
    // IEND is 12 bytes without data, so this leaves its length and half of its type.
    add("cut-in-iend", Cut(base, base.size() - 6));
    add("iend-without-crc", Cut(base, base.size() - 4));  // Qt's allowance: it loads
    add("iend-crc-cut", Cut(base, base.size() - 2));
    const std::string interlaced = Sound(Layout(2, 8, 9, 9, true));
    // The last 30 bytes are IEND (12), the CRC of IDAT (4) and 14 bytes of image data.
    add("cut-interlaced-in-idat", Cut(interlaced, interlaced.size() - 30));

    // CRCs that do not match: fatal in critical chunks, ignored in ancillary ones.
    for (const char* type : {"IHDR", "IDAT", "IEND"}) {
        add(std::string("crc-") + type, Edited(base, [type](std::vector<PngChunk>& chunks) {
                chunks[IndexOf(chunks, type)].badCrc = true;
            }));
    }
    add("crc-ancillary-before-idat", Edited(base, [](std::vector<PngChunk>& chunks) {
            // The third value is badCrc; the gamma itself is a valid 0.8.
            Insert(chunks, "IDAT", {"gAMA", PngUint32(80000), true});
        }));
    add("crc-ancillary-after-idat", Edited(base, [](std::vector<PngChunk>& chunks) {
            Insert(chunks, "IEND", {"tEXt", std::string("Comment\0after", 13), true});
        }));

    // Impossible headers.
    add("ihdr-width-zero", WithHeader(0, Height, 8, 2));
    add("ihdr-height-zero", WithHeader(Width, 0, 8, 2));
    // One more than 2^31 - 1, the largest dimension PNG allows.
    add("ihdr-width-beyond-png", WithHeader(0x80000000u, Height, 8, 2));
    add("ihdr-depth-3", WithHeader(Width, Height, 3, 0));
    add("ihdr-colour-type-5", WithHeader(Width, Height, 8, 5));
    add("ihdr-palette-16bit", WithHeader(Width, Height, 16, 3));
    add("ihdr-rgb-4bit", WithHeader(Width, Height, 4, 2));
    // In the IHDR data byte 10 is the compression method, 11 the filter method and 12 the
    // interlace method. PNG defines 0 for the first two, and 0 and 1 for the last.
    add("ihdr-interlace-2", Edited(base, [](std::vector<PngChunk>& chunks) { chunks[0].data[12] = 2; }));
    add("ihdr-compression-1", Edited(base, [](std::vector<PngChunk>& chunks) { chunks[0].data[10] = 1; }));
    add("ihdr-filter-1", Edited(base, [](std::vector<PngChunk>& chunks) { chunks[0].data[11] = 1; }));
    // The chunk's length field says 12 as well and its CRC fits, so the missing interlace byte is
    // the one thing wrong.
    add("ihdr-short", Edited(base, [](std::vector<PngChunk>& chunks) { chunks[0].data.resize(12); }));
    add("ihdr-not-first", Edited(base, [](std::vector<PngChunk>& chunks) {
            chunks.insert(chunks.begin(), {"gAMA", PngUint32(45455)});
        }));
    add("ihdr-twice", Edited(base, [](std::vector<PngChunk>& chunks) { Insert(chunks, "IDAT", chunks[0]); }));

    // Valid headers of pictures beyond the decoders' limits, and one just at them (with no image data).
    add("huge-300000x10", WithHeader(300000, 10, 8, 2));
    // 262145 is 2^18 + 1. The next picture has 2^30 + 32768 pixels, where the 32768 x 32768 one
    // below has exactly 2^30.
    add("huge-width-262145x1", WithHeader(262145, 1, 1, 0));
    add("huge-32768x32769", WithHeader(32768, 32769, 1, 0));
    add("huge-2147483647-square", WithHeader(0x7FFFFFFF, 0x7FFFFFFF, 8, 6));
    add("huge-then-garbage", Cut(WithHeader(100000, 100000, 8, 2), afterHeader) + "garbage, no chunk at all");
    add("limit-32768x32768-without-data", WithHeader(32768, 32768, 1, 0, true));
    // Beyond what the image data may inflate to, within the pixels: a minute of rows one pixel wide,
    // and of the widest rows of 16-bit RGBA; the tallest picture one pixel wide that is still taken.
    add("huge-1x1073741824", WithHeader(1, 1u << 30, 8, 0));
    // Also 2^30 pixels, but at 8 bytes each, so the rows inflate to a little over 8 GiB.
    add("huge-262144x4096-rgba16", WithHeader(262144, 4096, 16, 6));
    add("limit-1x98689505-without-data", WithHeader(1, 98689505, 8, 0));

    // Image data that does not inflate to the picture.
    const std::string deflated = Deflated(FilteredRows());
    std::string badHeader = deflated;
    // The first two bytes of a zlib stream, read as one big-endian number, must be a multiple of
    // 31; one flipped bit breaks that.
    badHeader[1] = static_cast<char>(badHeader[1] ^ 1);
    add("zlib-bad-header", WithImageData(badHeader));
    std::string badData = deflated;
    // Starts after the two header bytes, which stay valid. The first 0xFF gives the deflate block
    // the reserved type 3, so inflating fails at once.
    for (std::size_t i = 2; i < 10; ++i) badData[i] = static_cast<char>(0xFF);
    add("zlib-bad-data", WithImageData(badData));
    std::string badAdler = deflated;
    // The stream ends with its Adler-32 checksum, so all the rows inflate before the mismatch
    // shows.
    badAdler.back() = static_cast<char>(badAdler.back() ^ 1);
    add("zlib-bad-adler", WithImageData(badAdler));
    // Two whole rows, 38 bytes of the 76, in a stream that is itself complete.
    add("zlib-short", WithImageData(Deflated(FilteredRows().substr(0, 2 * (1 + 3 * Width)))));
    add("zlib-extra-data", WithImageData(Deflated(FilteredRows() + std::string(50, '\x11'))));
    add("idat-after-stream-end", Edited(WithImageData(deflated), [&](std::vector<PngChunk>& chunks) {
            Insert(chunks, "IEND", {"IDAT", Deflated("more")});
        }));
    // PNG defines filter types 0 to 4; here each row starts with 5.
    add("filter-type-5", WithImageData(Deflated(FilteredRows(5))));
    // Repeated rows of 601 bytes, so that deflate refers back beyond 256 bytes, under a zlib header that
    // claims a window of 256 bytes. zlib refuses it unless told to take the largest window, as Qt does.
    PngLayout repeated = Layout(2, 8, 200, 4);
    PngSamples rows;
    // The index modulo 600, the samples in a row of 200 RGB pixels, makes the four rows alike.
    for (int i = 0; i < 4 * 200 * 3; ++i) rows.push_back(static_cast<std::uint16_t>((i % 600) * 7 % 256));
    add("zlib-window-understated", Edited(PngFile(repeated, rows), [](std::vector<PngChunk>& chunks) {
            std::string& data = chunks[IndexOf(chunks, "IDAT")].data;
            data[0] = '\x08';                                                 // deflate, window 256 bytes
            // Keeps the top three bits of the flags and chooses the low five so that the header is
            // a multiple of 31 again. For flags of 0x9C: 2048 + 128 = 2176 leaves 6, so 25 is
            // added to 128, and 0x0899 = 2201 = 31 * 71.
            data[1] = static_cast<char>(31 - (0x08 * 256 + (static_cast<unsigned char>(data[1]) & 0xE0)) % 31 +
                                        (static_cast<unsigned char>(data[1]) & 0xE0));
        }));

    // Chunks missing, misplaced or unknown.
    add("no-idat", Edited(base, [](std::vector<PngChunk>& chunks) { chunks.erase(chunks.begin() + 1); }));
    add("plte-missing", Edited(Sound(Layout(3, 4)), [](std::vector<PngChunk>& chunks) {
            chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(IndexOf(chunks, "PLTE")));
        }));
    add("plte-empty", Edited(Sound(Layout(3, 4)), [](std::vector<PngChunk>& chunks) {
            chunks[IndexOf(chunks, "PLTE")].data.clear();
        }));
    add("plte-in-gray", Edited(Sound(Layout(0, 8)), [](std::vector<PngChunk>& chunks) {
            // Two colours of three bytes; PNG allows no palette in a gray picture.
            Insert(chunks, "IDAT", {"PLTE", std::string(6, '\x40')});
        }));
    add("plte-short-for-indices", Edited(Sound(Layout(3, 4)), [](std::vector<PngChunk>& chunks) {
            chunks[IndexOf(chunks, "PLTE")].data.resize(9);  // three colours for indices up to 15
        }));
    add("trns-palette-too-long", Edited(Sound(Layout(3, 2)), [](std::vector<PngChunk>& chunks) {
            Insert(chunks, "IDAT", {"tRNS", std::string(5, '\x20')});  // five opacities for four colours
        }));
    add("trns-in-rgba", Edited(Sound(Layout(6, 8)), [](std::vector<PngChunk>& chunks) {
            // PNG does not allow tRNS where the pixels have an alpha channel of their own.
            Insert(chunks, "IDAT", {"tRNS", std::string(6, '\0')});
        }));
    add("trns-gray-beyond-depth", Edited(Sound(Layout(0, 4)), [](std::vector<PngChunk>& chunks) {
            // The low 4 bits of 259 are 3, so a reader that masks the value finds gray 3
            // transparent, and one that compares it whole finds no match.
            Insert(chunks, "IDAT", {"tRNS", std::string("\x01\x03", 2)});  // 259 at 4 bits
        }));
    add("trns-rgb-beyond-depth", Edited(base, [](std::vector<PngChunk>& chunks) {
            Insert(chunks, "IDAT", {"tRNS", std::string("\x01\x00\x01\x00\x01\x00", 6)});  // 256 at 8 bits
        }));
    PngLayout three = Layout(2, 8, 3, 1);
    // The low bytes are 16, 32 and 48, the colour of the first and third pixels, under high bytes
    // 1, 2 and 3. The result thus shows whether a reader compares the low bytes or the whole
    // 16-bit values.
    add("trns-rgb-low-bytes", Edited(PngFile(three, {16, 32, 48, 1, 2, 3, 16, 32, 48}), [](std::vector<PngChunk>& chunks) {
            Insert(chunks, "IDAT", {"tRNS", std::string("\x01\x10\x02\x20\x03\x30", 6)});  // beyond 8 bits
        }));
    add("trns-after-idat", Edited(Sound(Layout(0, 8)), [](std::vector<PngChunk>& chunks) {
            // Gray 0 does occur in the pattern, so a reader that still honours the late chunk
            // shows a different picture.
            Insert(chunks, "IEND", {"tRNS", std::string("\x00\x00", 2)});
        }));
    add("text-before-ihdr", Edited(base, [](std::vector<PngChunk>& chunks) {
            chunks.insert(chunks.begin(), {"tEXt", std::string("Title\0first", 11)});
        }));
    // The case of a type's first letter decides: a capital marks a chunk that a decoder must
    // understand, a small letter one that it may skip.
    add("unknown-critical", Edited(base, [](std::vector<PngChunk>& chunks) { Insert(chunks, "IDAT", {"ABCD", "x"}); }));
    add("unknown-ancillary", Edited(base, [](std::vector<PngChunk>& chunks) { Insert(chunks, "IDAT", {"abCd", "x"}); }));
    add("data-after-iend", base + "trailing bytes that are no chunk");
    // The length is within PNG's limit of 2^31 - 1, but just 5 bytes follow the type, and no CRC.
    add("chunk-length-huge", Cut(base, afterHeader) + PngUint32(0x7FFFFFF0) + "tEXt" + "short");
    return seeds;
}

}  // namespace testing_support
