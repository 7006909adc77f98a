#pragma once
// A lossless WebP image stream (what follows a VP8L header, and the coded data of a lossy picture's
// alpha): its transforms, each at most once, then the main entropy-coded image, decoded a row at a
// time, the transforms undone on each row, the last read first. Holds what CodedImage and the
// transforms say they hold, and two rows.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "decoders/webp/lossless/CodedImage.h"
#include "decoders/webp/lossless/ColourIndexing.h"
#include "decoders/webp/lossless/ColourTransform.h"
#include "decoders/webp/lossless/LosslessBits.h"
#include "decoders/webp/lossless/PredictorTransform.h"

namespace decoders::webp {

class ImageStream {
public:
    // Reads the transforms and the main image's header of a width x height stream (both positive).
    // Throws InvalidPicture.
    ImageStream(LosslessBits& bits, int width, int height);

    // The next row's width pixels, ARGB, valid until the next call; height times, then null. Throws
    // InvalidPicture on damage or when the stream ends early.
    const std::uint32_t* NextRow();

    // The main image's window of back references, in pixels.
    std::size_t WindowPixels() const { return image_->WindowPixels(); }
    std::size_t HeldBytes() const;

private:
    enum class Transform { Predictor, Colour, SubtractGreen, ColourIndexing };

    int width_;
    int height_;
    int rowsOut_ = 0;
    std::vector<Transform> order_;  // as read; undone from the last
    std::optional<PredictorTransform> predictor_;
    std::optional<ColourTransform> colour_;
    std::optional<ColourIndexing> indexing_;
    std::vector<int> widths_;  // each transform's rows, in the order read
    std::unique_ptr<CodedImage> image_;
    std::vector<std::uint32_t> row_;
    std::vector<std::uint32_t> spare_;
};

}  // namespace decoders::webp
