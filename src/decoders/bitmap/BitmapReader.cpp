#include "decoders/bitmap/BitmapReader.h"

#include "decoders/bitmap/BitmapHeader.h"
#include "decoders/bitmap/BitmapLayout.h"
#include "decoders/bitmap/BitmapRows.h"
#include "decoders/bitmap/BitmapRunLength.h"

namespace decoders {

StretchedPicture ReadBitmapStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                     std::uint64_t maxPixels) {
    if (fileSize == 0) return {};
    const bitmap::Layout layout = bitmap::ReadLayout(in, fileSize, maxPixels);
    const bitmap::Sampling sampling(layout, width, height);
    StretchedPicture picture;
    picture.colours.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (layout.HasOpacity()) picture.opacity.resize(picture.colours.size());
    if (layout.compression == bitmap::BiRle8 || layout.compression == bitmap::BiRle4) {
        bitmap::ReadRunLength(in, fileSize, layout, sampling, picture.colours);
    } else {
        bitmap::ReadUncompressed(in, fileSize, layout, sampling, picture.colours, picture.opacity);
    }
    return picture;
}

}  // namespace decoders
