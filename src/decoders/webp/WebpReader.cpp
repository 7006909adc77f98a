#include "decoders/webp/WebpReader.h"

#include <webp/decode.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "decoders/DecodeStop.h"
#include "decoders/PictureFileError.h"
#include "decoders/PictureLimits.h"
#include "decoders/webp/ChunkSource.h"
#include "decoders/webp/Vp8Partitions.h"
#include "decoders/webp/WebpChunks.h"
#include "decoders/webp/WebpFirstFrame.h"
#include "decoders/webp/WebpRows.h"
#include "decoders/webp/WebpSampledRows.h"
#include "decoders/webp/lossless/AlphaRows.h"
#include "decoders/webp/lossless/LosslessRows.h"

namespace decoders {
namespace {

using webp::WebpCanvas;
using webp::WebpPieceBytes;

// Up to `count` more bytes of the file onto `bytes`; false at its end.
bool ReadMore(std::istream& in, std::uint64_t& left, std::size_t count, std::vector<std::uint8_t>& bytes) {
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, left));
    if (count == 0) return false;
    const std::size_t at = bytes.size();
    bytes.resize(at + count);
    in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(count));
    const auto got = static_cast<std::size_t>(in.gcount());
    bytes.resize(at + got);
    left -= got;
    if (got < count) left = 0;
    return got > 0;
}

// The features from the file's first bytes, reading more while its header chunks (an ICC profile)
// run on.
WebPBitstreamFeatures FeaturesOf(std::istream& in, std::uint64_t& left, std::vector<std::uint8_t>& head) {
    WebPBitstreamFeatures features;
    for (;;) {
        const VP8StatusCode status = WebPGetFeatures(head.data(), head.size(), &features);
        if (status == VP8_STATUS_OK) return features;
        if (status != VP8_STATUS_NOT_ENOUGH_DATA || !ReadMore(in, left, WebpPieceBytes, head)) throw InvalidPicture();
    }
}

// The still picture's chunks, found by their headers alone (an opacity's chunk of 100 MB before the
// bitstream is skipped, not read), and the first bytes of its bitstream, enough for the header of a
// lossy one's first partition, whatever it holds.
webp::WebpStill StillOf(std::istream& in, std::uint64_t fileSize, std::vector<std::uint8_t>& bitstreamHead) {
    const auto readAt = [&](std::uint64_t offset, std::uint8_t* into, std::size_t count) {
        return webp::ChunkSource(in, offset, count).Read(into, count);
    };
    const webp::WebpStill still = webp::LocateStill(readAt, fileSize);
    if (!still.found) throw InvalidPicture();
    constexpr std::uint64_t HeaderBytes = 256;
    bitstreamHead.resize(static_cast<std::size_t>(std::min(HeaderBytes, still.bitstream.size)));
    bitstreamHead.resize(readAt(still.bitstream.offset, bitstreamHead.data(), bitstreamHead.size()));
    return still;
}

// The most a RIFF chunk holds, as its size counts it.
constexpr std::uint64_t MaxRiffPayload = 0xffffffffu - 20;

// The RIFF header of a file that holds only a VP8 chunk of `size` bytes. libwebp, handed a bare VP8
// bitstream a piece at a time, takes the first piece for the whole and refuses a first partition that
// runs past it; in a RIFF chunk it knows the bitstream's size.
std::vector<std::uint8_t> LoneVp8Header(std::uint64_t size) {
    std::vector<std::uint8_t> header{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' ', 0, 0, 0, 0};
    const std::uint64_t riffSize = 4 + 8 + size + (size & 1);
    for (int i = 0; i < 4; ++i) {
        header[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
        header[16 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    return header;
}

// A lossy bitstream of one token partition, read from its chunk and given to libwebp a piece at a time,
// not kept; its opacity, when it has an ALPH chunk, read from that chunk side by side by a decoder of
// our own, a row for each row that libwebp finishes.
StretchedPicture DecodeAppending(const WebpCanvas& canvas, bool withOpacity, int width, int height,
                                 StretchSampling sampling, const webp::WebpStill& still, std::istream& in) {
    std::optional<webp::ChunkSource> alphaBytes;
    std::optional<webp::AlphaRows> alpha;
    if (still.alpha.size > 0) {
        alphaBytes.emplace(in, still.alpha.offset, still.alpha.size);
        alpha.emplace(*alphaBytes, canvas.frameWidth, canvas.frameHeight);
    }
    webp::WebpSampledRows sampled(canvas, width, height, withOpacity, sampling);
    webp::WebpRows rows(canvas.frameWidth, canvas.frameHeight, [&](int row, const std::uint8_t* rgba) {
        sampled.AddFrameRow(row, rgba, alpha ? alpha->NextRow() : nullptr);
    });
    const std::vector<std::uint8_t> header = LoneVp8Header(still.bitstream.size);
    bool done = rows.Append(header.data(), header.size());
    webp::ChunkSource bitstream(in, still.bitstream.offset, still.bitstream.size);
    std::vector<std::uint8_t> piece(WebpPieceBytes);
    while (!done) {
        StopDecodeIfRequested();
        const std::size_t got = bitstream.Read(piece.data(), piece.size());
        if (got == 0) break;
        done = rows.Append(piece.data(), got);
    }
    if (!done) throw InvalidPicture();  // cut short
    return sampled.Result();
}

// A lossless bitstream, read from its chunk by our own decoder a row at a time (libwebp's would hold
// the whole picture).
StretchedPicture DecodeLossless(const WebpCanvas& canvas, bool withOpacity, int width, int height,
                                StretchSampling sampling, const webp::WebpChunk& chunk, std::istream& in) {
    webp::ChunkSource bytes(in, chunk.offset, chunk.size);
    webp::LosslessRows rows(bytes);
    // The size that the features gave: a bitstream whose own header says otherwise is damaged.
    if (rows.Width() != canvas.frameWidth || rows.Height() != canvas.frameHeight) throw InvalidPicture();
    webp::WebpSampledRows sampled(canvas, width, height, withOpacity, sampling);
    for (int row = 0; row < rows.Height(); ++row) {
        StopDecodeIfRequested();
        sampled.AddFrameRow(row, rows.NextRow());
    }
    return sampled.Result();
}

// Hands `bytes` from `done` on to the row decoder a piece at a time; whether it finished the picture.
bool Feed(webp::WebpRows& rows, const std::uint8_t* bytes, std::size_t done, std::size_t size) {
    while (done < size) {
        StopDecodeIfRequested();
        done += std::min(WebpPieceBytes, size - done);
        if (rows.Update(bytes, done)) return true;
    }
    return false;
}

// The bitstream at `offset` in `bytes`, which hold the file's first bytes, read on from `in` (when
// not null) as the decode goes, a piece at a time.
StretchedPicture Decode(const WebpCanvas& canvas, bool withOpacity, int width, int height, StretchSampling sampling,
                        std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t size, std::istream* in,
                        std::uint64_t left) {
    webp::WebpSampledRows sampled(canvas, width, height, withOpacity, sampling);
    webp::WebpRows rows(canvas.frameWidth, canvas.frameHeight,
                        [&](int row, const std::uint8_t* rgba) { sampled.AddFrameRow(row, rgba); });
    bool done = Feed(rows, bytes.data() + offset, 0, size);
    while (!done && in != nullptr) {
        const std::size_t had = bytes.size();
        if (!ReadMore(*in, left, WebpPieceBytes, bytes)) break;
        done = Feed(rows, bytes.data() + offset, had - offset, bytes.size() - offset);
    }
    if (!done) throw InvalidPicture();  // cut short
    return sampled.Result();
}

StretchedPicture FirstFrameOf(std::istream& in, std::uint64_t left, std::vector<std::uint8_t>& file, int width,
                              int height, StretchSampling sampling) {
    while (ReadMore(in, left, std::size_t{1} << 20, file)) {
    }
    const webp::WebpFrame frame = webp::FirstFrame(file);
    const bool withOpacity = frame.hasAlpha || !frame.canvas.FrameCoversAll();
    return Decode(frame.canvas, withOpacity, width, height, sampling, file, frame.offset, frame.size, nullptr, 0);
}

}  // namespace

StretchedPicture ReadWebpStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                   std::uint64_t maxPixels, StretchSampling sampling) {
    std::uint64_t left = fileSize;
    std::vector<std::uint8_t> head;
    ReadMore(in, left, WebpPieceBytes, head);
    const WebPBitstreamFeatures features = FeaturesOf(in, left, head);
    const auto pictureWidth = static_cast<std::uint64_t>(features.width);
    const auto pictureHeight = static_cast<std::uint64_t>(features.height);
    if (MorePixelsThan(pictureWidth, pictureHeight, std::min(maxPixels, MaxPicturePixels))) {
        throw PictureTooLarge(pictureWidth, pictureHeight);
    }
    if (features.has_animation) return FirstFrameOf(in, left, head, width, height, sampling);
    const WebpCanvas canvas{features.width, features.height, 0, 0, features.width, features.height};
    std::vector<std::uint8_t> bitstreamHead;
    const webp::WebpStill still = StillOf(in, fileSize, bitstreamHead);
    const bool withOpacity = features.has_alpha != 0;
    if (still.lossless) return DecodeLossless(canvas, withOpacity, width, height, sampling, still.bitstream, in);
    if (still.bitstream.size <= MaxRiffPayload &&
        webp::Vp8TokenPartitions(bitstreamHead.data(), bitstreamHead.size()) == 1) {
        return DecodeAppending(canvas, withOpacity, width, height, sampling, still, in);
    }
    // A lossy bitstream of several token partitions is held by libwebp whole, its opacity too: the
    // file's bytes are read into room for all of them, so that growing never holds two copies.
    head.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, std::uint64_t{1} << 32)));
    in.clear();
    in.seekg(static_cast<std::streamoff>(head.size()));  // where the bytes held so far end
    return Decode(canvas, withOpacity, width, height, sampling, head, 0, head.size(), &in, left);
}

}  // namespace decoders
