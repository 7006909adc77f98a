/*
 * Opens the file, builds the pixel decoder from its layout and lets one of two row readers make
 * the copy. The layout must come first, since the decoder and the readers depend on it, and the
 * end is read after the rows.
 */
#include "decoders/png/PngReader.h"

#include "decoders/png/PngFile.h"
#include "decoders/png/PngPixels.h"
#include "decoders/png/PngRows.h"

namespace decoders {

StretchedPicture ReadPngStretched(std::istream& in, std::uint64_t fileSize, int width, int height,
                                  std::uint64_t maxPixels, StretchSampling sampling) {
    png::PngFile file(in, fileSize, maxPixels);
    const png::PngLayout layout = file.ReadLayout();
    const png::PngPixels pixels(layout);
    StretchedPicture picture;
    if (sampling == StretchSampling::Area) {
        picture = png::AverageRows(file, layout, pixels, width, height);
    } else {
        png::ReadSampledRows(file, layout, pixels, width, height, picture);
    }
    // As for Qt, a file is good only up to its IEND.
    file.ReadEnd();
    return picture;
}

}  // namespace decoders
