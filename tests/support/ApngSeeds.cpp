/*
 * Makes the seed files from small animations with computed pixels, so that each run gives the same
 * content. Sound files go straight through ApngFile. Most damaged ones start from the 8-bit RGBA
 * animation: Edited changes its chunk list before the file is joined, while the cut ones shorten
 * the finished bytes. The edits find their chunks by type and position, so they depend on the
 * frame and chunk counts set in Animation and Frame.
 */
#include "ApngSeeds.h"

#include <cstdint>
#include <functional>

#include "ApngFiles.h"
#include "PngFiles.h"

namespace testing_support {
namespace {

using Chunks = std::vector<PngChunk>;

int Channels(int colourType) { return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1; }

// Sample values stay below 1 << bitDepth, or below 16 for palette images, whose palette has 16
// entries. The unsigned product may wrap, which is well defined.
PngSamples Pattern(int colourType, int bitDepth, int pixels, std::uint32_t seed) {
    const std::uint32_t values = colourType == 3 ? 16u : 1u << bitDepth;
    PngSamples samples;
    for (int i = 0; i < pixels * Channels(colourType); ++i) {
        samples.push_back(static_cast<std::uint16_t>(((static_cast<std::uint32_t>(i) * 2654435761u + seed * 977u) >> 9) % values));
    }
    return samples;
}

ApngFrame Frame(const PngLayout& l, int x, int y, int width, int height, int disposal, int blend, std::uint32_t seed) {
    ApngFrame frame;
    frame.x = x;
    frame.y = y;
    frame.width = width;
    frame.height = height;
    frame.delayNumerator = static_cast<std::uint16_t>(10 * seed);
    frame.disposal = disposal;
    frame.blend = blend;
    frame.samples = Pattern(l.colourType, l.bitDepth, width * height, seed);
    // Two pieces give each later frame two fdAT chunks, so that an edit can fall between them or
    // hit the second.
    frame.dataChunks = 2;
    return frame;
}

// Four frames on a canvas of 8 x 6: the default image, then each disposal in turn, blended over.
Apng Animation(int colourType, int bitDepth, bool interlaced = false) {
    Apng a;
    a.layout.width = 8;
    a.layout.height = 6;
    a.layout.colourType = colourType;
    a.layout.bitDepth = bitDepth;
    a.layout.interlaced = interlaced;
    if (colourType == 3) {
        for (std::uint32_t i = 0; i < 16; ++i) a.layout.palette.push_back((i * 0x3B5F17u) & 0xFFFFFF);
        // Covers only the first three entries; PNG takes the remaining ones as opaque.
        a.layout.paletteOpacity = {0, 90, 180};
    }
    a.plays = 2;
    // Each region fits the canvas; the third just reaches its right edge, 3 + 5 = 8. The sequence
    // numbers come out as fcTL 0, 1, 4 and 7, and fdAT 2, 3, 5, 6, 8 and 9.
    a.frames = {Frame(a.layout, 0, 0, 8, 6, 0, 0, 1), Frame(a.layout, 1, 1, 4, 3, 2, 1, 2),
                Frame(a.layout, 3, 2, 5, 4, 1, 1, 3), Frame(a.layout, 2, 0, 3, 6, 0, 0, 4)};
    return a;
}

std::string Edited(const Apng& animation, const std::function<void(Chunks&)>& edit) {
    Chunks chunks = ApngChunks(animation);
    edit(chunks);
    return PngOfChunks(chunks);
}

// Counts from 0, and `n` drops only on chunks of the wanted type. The result is chunks.size() when
// there are too few, so callers that index with it must ask for a chunk that exists.
std::size_t Nth(const Chunks& chunks, const std::string& type, int n) {
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].type == type && n-- == 0) return i;
    }
    return chunks.size();
}

}  // namespace

std::vector<ApngSeed> ApngSeeds() {
    std::vector<ApngSeed> seeds;
    auto add = [&](const std::string& name, const std::string& bytes) { seeds.push_back({name + ".png", bytes}); };

    const Apng rgba = Animation(6, 8);
    add("sound-rgba", ApngFile(rgba));
    add("sound-rgb", ApngFile(Animation(2, 8)));
    add("sound-palette-trns", ApngFile(Animation(3, 4)));
    add("sound-gray-16bit-interlaced", ApngFile(Animation(0, 16, true)));
    Apng notAFrame = rgba;
    notAFrame.defaultImage = Pattern(6, 8, 8 * 6, 9);
    notAFrame.frames.front().disposal = 2;
    add("sound-default-image-no-frame", ApngFile(notAFrame));
    // Lands between the two data chunks of the second frame. The explicit length keeps the zero
    // byte and the x behind it.
    add("sound-ancillary-between", Edited(rgba, [](Chunks& c) {
            c.insert(c.begin() + static_cast<std::ptrdiff_t>(Nth(c, "fdAT", 1)), {"tEXt", std::string("Comment\0x", 9)});
        }));
    add("still", PngFile(rgba.layout, rgba.frames.front().samples));

    const std::string whole = ApngFile(rgba);
    const Chunks chunks = ApngChunks(rgba);
    // The length of the file up to the second frame's first fdAT. Cutting 20 bytes later leaves
    // that chunk's length, type, sequence number and 8 bytes of image data.
    const std::size_t secondData = PngOfChunks(Chunks(chunks.begin(), chunks.begin() + static_cast<std::ptrdiff_t>(Nth(chunks, "fdAT", 0)))).size();
    add("cut-in-second-frame", whole.substr(0, secondData + 20));
    // An empty IEND takes 12 bytes: length, type and CRC.
    add("cut-before-iend", whole.substr(0, whole.size() - 12));
    add("fdat-out-of-sequence", Edited(rgba, [](Chunks& c) { c[Nth(c, "fdAT", 1)].data.replace(0, 4, PngUint32(7)); }));
    add("fctl-out-of-sequence", Edited(rgba, [](Chunks& c) { c[Nth(c, "fcTL", 2)].data.replace(0, 4, PngUint32(1)); }));
    add("fdat-crc", Edited(rgba, [](Chunks& c) { c[Nth(c, "fdAT", 2)].badCrc = true; }));
    // Moves x from 1 to 5 for a region 4 wide, which then ends at 9 on a canvas of 8.
    add("region-off-canvas", Edited(rgba, [](Chunks& c) { c[Nth(c, "fcTL", 1)].data.replace(12, 4, PngUint32(5)); }));
    add("fewer-frames-than-actl", Edited(rgba, [](Chunks& c) { c[1].data.replace(0, 4, PngUint32(5)); }));
    add("more-frames-than-actl", Edited(rgba, [](Chunks& c) { c[1].data.replace(0, 4, PngUint32(2)); }));
    add("frames-zero", Edited(rgba, [](Chunks& c) { c[1].data.replace(0, 4, PngUint32(0)); }));
    add("frames-too-many", Edited(rgba, [](Chunks& c) { c[1].data.replace(0, 4, PngUint32(100001)); }));
    add("actl-twice", Edited(rgba, [](Chunks& c) { c.insert(c.begin() + 2, c[1]); }));
    add("fdat-without-fctl", Edited(rgba, [](Chunks& c) { c.erase(c.begin() + static_cast<std::ptrdiff_t>(Nth(c, "fcTL", 1))); }));
    // The region still fits the canvas, 1 + 7 = 8; what is wrong is that the default image's frame
    // does not cover all of it.
    add("default-frame-offset", Edited(rgba, [](Chunks& c) {
            c[Nth(c, "fcTL", 0)].data.replace(4, 4, PngUint32(7));
            c[Nth(c, "fcTL", 0)].data.replace(12, 4, PngUint32(1));
        }));
    add("huge-canvas", PngOfChunks({{"IHDR", PngHeaderData(300000, 10, 8, 6, false)}, {"acTL", PngUint32(1) + PngUint32(0)}}));
    return seeds;
}

}  // namespace testing_support
