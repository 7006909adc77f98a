// Lossy WebP files of one token partition are handed to libwebp a piece at a time and not kept; files
// of more are held whole. The count read from the bitstream's header, and the pixels of both ways,
// against libwebp's encoder and its own decode of the same file.

#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "decoders/PictureLimits.h"
#include "decoders/webp/Vp8Partitions.h"
#include "decoders/webp/WebpReader.h"
#include "picture/ColourValue.h"

namespace {

struct Encoding {
    int log2Partitions;
    int segments;
    int filterStrength;
    int sharpness;
};

// A picture of noise over gradients, `width` x `height`, as libwebp's encoder writes it.
std::string Encode(const Encoding& e, int width, int height) {
    std::vector<std::uint8_t> rgb;
    std::uint32_t state = 777;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245 + 12345;
            const int noise = static_cast<int>((state >> 16) & 31);
            rgb.push_back(static_cast<std::uint8_t>(x * 255 / width ^ noise));
            rgb.push_back(static_cast<std::uint8_t>(y * 255 / height + noise));
            rgb.push_back(static_cast<std::uint8_t>((x + y) * 3 + noise));
        }
    }
    WebPConfig config;
    WebPConfigInit(&config);
    config.quality = 85;
    config.partitions = e.log2Partitions;
    config.low_memory = 1;  // else the encoder writes one partition whatever it is asked for
    config.segments = e.segments;
    config.filter_strength = e.filterStrength;
    config.filter_sharpness = e.sharpness;
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.width = width;
    picture.height = height;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    EXPECT_TRUE(WebPPictureImportRGB(&picture, rgb.data(), width * 3));
    EXPECT_TRUE(WebPEncode(&config, &picture));
    WebPPictureFree(&picture);
    std::string file(reinterpret_cast<const char*>(writer.mem), writer.size);
    WebPMemoryWriterClear(&writer);
    return file;
}

// The VP8 chunk's payload of a simple lossy file: after the RIFF header and the chunk's own.
std::size_t Vp8Offset() { return 20; }

class WebpPartitions : public testing::TestWithParam<Encoding> {};

TEST_P(WebpPartitions, CountReadFromTheHeaderAndPixelsAsLibwebpDecodes) {
    const Encoding& e = GetParam();
    const int width = 333;
    const int height = 250;
    const std::string file = Encode(e, width, height);
    ASSERT_EQ(file.compare(12, 4, "VP8 "), 0);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    EXPECT_EQ(decoders::webp::Vp8TokenPartitions(bytes + Vp8Offset(), file.size() - Vp8Offset()),
              1 << e.log2Partitions);

    int decodedWidth = 0;
    int decodedHeight = 0;
    const std::unique_ptr<std::uint8_t, void (*)(void*)> rgba(
        WebPDecodeRGBA(bytes, file.size(), &decodedWidth, &decodedHeight), WebPFree);
    ASSERT_NE(rgba, nullptr);
    std::istringstream in(file);
    // The picture's own size: every pixel, as sampling at full size keeps it.
    const decoders::StretchedPicture read =
        decoders::ReadWebpStretched(in, file.size(), width, height, decoders::MaxPicturePixels);
    ASSERT_EQ(read.colours.size(), static_cast<std::size_t>(width * height));
    for (int i = 0; i < width * height; ++i) {
        const std::uint8_t* p = rgba.get() + 4 * i;
        ASSERT_EQ(read.colours[static_cast<std::size_t>(i)], ColourOf(p[0], p[1], p[2])) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, WebpPartitions,
                         testing::Values(Encoding{0, 1, 0, 0}, Encoding{0, 4, 60, 7}, Encoding{1, 4, 20, 0},
                                         Encoding{2, 2, 40, 3}, Encoding{3, 4, 100, 7}, Encoding{3, 1, 0, 0}));

TEST(WebpPartitionCount, UnknownWhenTheBytesAreNoKeyFrameOrEndEarly) {
    const std::string file = Encode({3, 4, 60, 7}, 64, 64);
    const auto* vp8 = reinterpret_cast<const std::uint8_t*>(file.data()) + Vp8Offset();
    EXPECT_EQ(decoders::webp::Vp8TokenPartitions(vp8, 9), 0);   // the frame header cut
    EXPECT_EQ(decoders::webp::Vp8TokenPartitions(vp8, 11), 0);  // the first partition's header cut
    std::string interFrame(file.substr(Vp8Offset()));
    interFrame[0] = static_cast<char>(interFrame[0] | 1);
    EXPECT_EQ(decoders::webp::Vp8TokenPartitions(reinterpret_cast<const std::uint8_t*>(interFrame.data()),
                                                 interFrame.size()),
              0);
}

}  // namespace
