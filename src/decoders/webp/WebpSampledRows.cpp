/*
 * Maps the rows of a frame onto a canvas and gathers the stretched picture, without ever holding
 * the canvas itself. The constructor settles the mode: for area sampling it creates average_,
 * otherwise it works out once which source column and which target rows belong together.
 * AddFrameRow then either passes a whole canvas row, its uncovered sides included, to the averager
 * or copies the pixels that the tables pick. Result comes last, since in area mode it still has to
 * add the canvas rows that the frame does not touch.
 */
#include "decoders/webp/WebpSampledRows.h"

#include <cstddef>

#include "decoders/NearestSampling.h"

namespace decoders::webp {
namespace {

SourcePixel PixelOf(const std::uint8_t* rgba) {
    return {ColourOf(rgba[0], rgba[1], rgba[2]), rgba[3]};
}

constexpr SourcePixel Transparent{ColourBlack, 0};

}  // namespace

WebpSampledRows::WebpSampledRows(const WebpCanvas& canvas, int width, int height, bool withOpacity,
                                 StretchSampling sampling)
    : canvas_(canvas), width_(width), height_(height), withOpacity_(withOpacity) {
    if (sampling == StretchSampling::Area) {
        average_ = std::make_unique<AreaAverage>(static_cast<std::uint64_t>(canvas.width),
                                                 static_cast<std::uint64_t>(canvas.height), width, height, withOpacity);
        // From here on a null average_ is what marks nearest sampling; in area mode both tables
        // and picture_ stay empty.
        return;
    }
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // What the frame does not cover is transparent black.
    picture_.colours.assign(pixels, ColourBlack);
    if (withOpacity) picture_.opacity.assign(pixels, 0);
    for (int x = 0; x < width; ++x) {
        const auto column = static_cast<int>(NearestSource(x, width, static_cast<std::uint64_t>(canvas.width)));
        const int inFrame = column - canvas.frameLeft;
        // With a frame of 5 columns at frameLeft 10, canvas column 12 becomes 2, while column 15
        // becomes 5, which is outside the frame, so -1.
        sourceColumns_.push_back(inFrame >= 0 && inFrame < canvas.frameWidth ? inFrame : -1);
    }
    // Target rows in order show canvas rows in order: the first target row of each canvas row, and one
    // past the last at the end.
    targetRowsBegin_.assign(static_cast<std::size_t>(canvas.height) + 1, height);
    // Walking upwards lets the smallest y overwrite the others, so each canvas row that is shown
    // ends with its first target row.
    for (int y = height - 1; y >= 0; --y) {
        const auto row = NearestSource(y, height, static_cast<std::uint64_t>(canvas.height));
        targetRowsBegin_[row] = y;
    }
    // A canvas row that no target row shows takes the entry below it, giving it an empty range;
    // going upwards, that entry is already settled. If 2 target rows show canvas rows 1 and 3 of
    // 4, the entries become 0, 0, 1, 1, 2.
    for (int row = canvas.height - 1; row >= 0; --row) {
        if (targetRowsBegin_[static_cast<std::size_t>(row)] == height) {
            targetRowsBegin_[static_cast<std::size_t>(row)] = targetRowsBegin_[static_cast<std::size_t>(row) + 1];
        }
    }
}

void WebpSampledRows::AddFrameRow(int row, const std::uint8_t* rgba, const std::uint8_t* alpha) {
    const int canvasRow = row + canvas_.frameTop;
    if (average_ == nullptr) {
        SampleRow(canvasRow, rgba, alpha);
        return;
    }
    const auto left = static_cast<std::uint64_t>(canvas_.frameLeft);
    const auto frameWidth = static_cast<std::uint64_t>(canvas_.frameWidth);
    const auto width = static_cast<std::uint64_t>(canvas_.width);
    // The sides of the frame count as transparent pixels in the averages, so they are added too,
    // each as one run.
    if (left > 0) average_->AddRun(static_cast<std::uint64_t>(canvasRow), 0, 1, left, Transparent);
    if (alpha != nullptr) {
        average_->AddRow(static_cast<std::uint64_t>(canvasRow), left, 1, frameWidth, [&](std::uint64_t i) {
            return SourcePixel{ColourOf(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]), alpha[i]};
        });
    } else {
        average_->AddRow(static_cast<std::uint64_t>(canvasRow), left, 1, frameWidth,
                         [&](std::uint64_t i) { return PixelOf(rgba + 4 * i); });
    }
    if (left + frameWidth < width) {
        average_->AddRun(static_cast<std::uint64_t>(canvasRow), left + frameWidth, 1, width - left - frameWidth,
                         Transparent);
    }
}

void WebpSampledRows::SampleRow(int row, const std::uint8_t* rgba, const std::uint8_t* alpha) {
    const int begin = targetRowsBegin_[static_cast<std::size_t>(row)];
    const int end = targetRowsBegin_[static_cast<std::size_t>(row) + 1];
    for (int y = begin; y < end; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = 0; x < width_; ++x) {
            const int column = sourceColumns_[static_cast<std::size_t>(x)];
            // Outside the frame the constructor's fill stays: black, with opacity 0 where opacity
            // is kept.
            if (column < 0) continue;
            const std::uint8_t* pixel = rgba + 4 * static_cast<std::size_t>(column);
            picture_.colours[at + static_cast<std::size_t>(x)] = ColourOf(pixel[0], pixel[1], pixel[2]);
            if (withOpacity_) {
                picture_.opacity[at + static_cast<std::size_t>(x)] =
                    alpha != nullptr ? alpha[static_cast<std::size_t>(column)] : pixel[3];
            }
        }
    }
}

StretchedPicture WebpSampledRows::Result() {
    if (average_ == nullptr) return std::move(picture_);
    // The canvas rows above and below the frame.
    const auto width = static_cast<std::uint64_t>(canvas_.width);
    // These rows arrive after all the frame's rows, not in canvas order. A second call would add
    // them again, so Result is for one call.
    for (int row = 0; row < canvas_.height; ++row) {
        if (row >= canvas_.frameTop && row < canvas_.frameTop + canvas_.frameHeight) continue;
        average_->AddRun(static_cast<std::uint64_t>(row), 0, 1, width, Transparent);
    }
    return average_->Result();
}

}  // namespace decoders::webp
