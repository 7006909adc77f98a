/*
 * Turns a bitmap file into a stretched picture: the headers are read and checked first, then the
 * layout they give and the sampling pick one of four decoders, for run-length or plain data, by
 * area means or nearest pixels.
 */
#include "decoders/bitmap/BitmapReader.h"

#include "decoders/AreaSampling.h"
#include "decoders/bitmap/BitmapHeader.h"
#include "decoders/bitmap/BitmapLayout.h"
#include "decoders/bitmap/BitmapRows.h"
#include "decoders/bitmap/BitmapRunLength.h"

namespace decoders {

namespace {

StretchedPicture Averaged(std::istream& in, std::uint64_t fileSize, const bitmap::Layout& layout, int width,
                          int height) {
    AreaAverage average(layout.width, layout.height, width, height, layout.HasOpacity());
    if (layout.compression == bitmap::BiRle8 || layout.compression == bitmap::BiRle4) {
        bitmap::AverageRunLength(in, fileSize, layout, average);
        // Pixels the data skips are colour 0, as in an image cleared before decoding.
        return average.Result({layout.PaletteColour(0)});
    }
    // No fill colour is needed here, as missing pixels make this call throw.
    bitmap::AverageUncompressed(in, fileSize, layout, average);
    return average.Result();
}

}  // namespace

StretchedPicture ReadBitmapStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                     std::uint64_t maxPixels, StretchSampling sampling) {
    // Must come before ReadLayout, which refuses any file under 18 bytes.
    if (fileSize == 0) return {};
    const bitmap::Layout layout = bitmap::ReadLayout(in, fileSize, maxPixels);
    if (sampling == StretchSampling::Area) return Averaged(in, fileSize, layout, width, height);
    const bitmap::Sampling shown(layout, width, height);
    StretchedPicture picture;
    // The decoders write by index without resizing, so the full size is set here.
    picture.colours.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Left empty, it makes ReadUncompressed skip alpha. Run-length layouts have none: channels are
    // set only for 16 and 32 bits per pixel.
    if (layout.HasOpacity()) picture.opacity.resize(picture.colours.size());
    if (layout.compression == bitmap::BiRle8 || layout.compression == bitmap::BiRle4) {
        bitmap::ReadRunLength(in, fileSize, layout, shown, picture.colours);
    } else {
        bitmap::ReadUncompressed(in, fileSize, layout, shown, picture.colours, picture.opacity);
    }
    return picture;
}

}  // namespace decoders
