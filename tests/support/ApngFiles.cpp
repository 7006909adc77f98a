/*
 * Builds animated PNG files by encoding each frame as a still PNG and rearranging the chunks.
 * ApngChunks takes the leading chunks from the still of the default image, adds the animation's
 * control chunks, and turns the image data of later frames into fdAT chunks. One sequence counter
 * runs through all fcTL and fdAT chunks in file order. ApngFile joins the result into bytes.
 */
#include "ApngFiles.h"

#include <stdexcept>

namespace testing_support {
namespace {

// High byte first, as PNG stores its numbers.
std::string Uint16(std::uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)}; }

// A PNG of `width` x `height` in the animation's layout, in its chunks.
std::vector<PngChunk> ChunksOf(const PngLayout& canvas, int width, int height, const PngSamples& samples) {
    PngLayout layout = canvas;
    layout.width = width;
    layout.height = height;
    return PngChunks(PngFile(layout, samples));
}

// The image data of those chunks, cut into `pieces`.
std::vector<std::string> ImageData(const std::vector<PngChunk>& chunks, int pieces) {
    std::string data;
    for (const PngChunk& chunk : chunks) {
        if (chunk.type == "IDAT") data += chunk.data;
    }
    std::vector<std::string> cut;
    // Rounded up, so that no bytes are left over: 10 bytes in 3 pieces are cut 4, 4 and 2. Short
    // data can give fewer pieces than asked for, and empty data gives none. `pieces` must be at
    // least 1.
    const std::size_t size = (data.size() + static_cast<std::size_t>(pieces) - 1) / static_cast<std::size_t>(pieces);
    for (std::size_t at = 0; at < data.size(); at += size) cut.push_back(data.substr(at, size));
    return cut;
}

}  // namespace

// Byte offsets: sequence 0, width 4, height 8, x 12, y 16, the delay 20 and 22, disposal 24, blend
// 25.
std::string FrameControlData(std::uint32_t sequence, const ApngFrame& frame) {
    return PngUint32(sequence) + PngUint32(static_cast<std::uint32_t>(frame.width)) +
           PngUint32(static_cast<std::uint32_t>(frame.height)) + PngUint32(static_cast<std::uint32_t>(frame.x)) +
           PngUint32(static_cast<std::uint32_t>(frame.y)) + Uint16(frame.delayNumerator) +
           Uint16(frame.delayDenominator) + static_cast<char>(frame.disposal) + static_cast<char>(frame.blend);
}

std::vector<PngChunk> ApngChunks(const Apng& animation) {
    if (animation.frames.empty()) throw std::invalid_argument("an animation of no frames");
    const bool defaultIsFrame = animation.defaultImage.empty();
    const PngLayout& l = animation.layout;
    const std::vector<PngChunk> still = defaultIsFrame
                                            ? ChunksOf(l, l.width, l.height, animation.frames.front().samples)
                                            : ChunksOf(l, l.width, l.height, animation.defaultImage);
    std::vector<PngChunk> chunks;
    std::uint32_t sequence = 0;
    for (const PngChunk& chunk : still) {
        // Image data and the end mark are left out here and added below, behind the first fcTL.
        if (chunk.type == "IDAT" || chunk.type == "IEND") continue;
        chunks.push_back(chunk);
        // This makes acTL the second chunk, at index 1.
        if (chunk.type == "IHDR") {
            chunks.push_back({"acTL", PngUint32(static_cast<std::uint32_t>(animation.frames.size())) +
                                          PngUint32(animation.plays)});
        }
    }
    const int defaultPieces = defaultIsFrame ? animation.frames.front().dataChunks : 1;
    // IDAT carries no sequence number. If a second frame has two data chunks, the numbers run fcTL
    // 0, fcTL 1, fdAT 2, fdAT 3.
    if (defaultIsFrame) chunks.push_back({"fcTL", FrameControlData(sequence++, animation.frames.front())});
    for (const std::string& piece : ImageData(still, defaultPieces)) chunks.push_back({"IDAT", piece});
    // Starts at the second frame when the first has already been written as the default image.
    for (std::size_t i = defaultIsFrame ? 1 : 0; i < animation.frames.size(); ++i) {
        const ApngFrame& frame = animation.frames[i];
        chunks.push_back({"fcTL", FrameControlData(sequence++, frame)});
        for (const std::string& piece : ImageData(ChunksOf(l, frame.width, frame.height, frame.samples), frame.dataChunks)) {
            chunks.push_back({"fdAT", PngUint32(sequence++) + piece});
        }
    }
    chunks.push_back({"IEND", ""});
    return chunks;
}

std::string ApngFile(const Apng& animation) { return PngOfChunks(ApngChunks(animation)); }

PngSamples Repeated(std::size_t count, const PngSamples& pixel) {
    PngSamples samples;
    samples.reserve(count * pixel.size());
    for (std::size_t i = 0; i < count; ++i) samples.insert(samples.end(), pixel.begin(), pixel.end());
    return samples;
}

}  // namespace testing_support
