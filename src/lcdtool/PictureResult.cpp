/*
 * Turns a picture into black and white pixels: it is loaded already stretched, laid over a
 * background colour where it is transparent, then thresholded or dithered and, if asked, inverted.
 * The function that takes a file only loads it and leaves the rest to the other.
 */
#include "lcdtool/PictureResult.h"

#include "lcdtool/ModuleFormats.h"
#include "picture/Monochrome.h"
#include "preview/Preview.h"

namespace lcdtool {

ResultPixels PictureResult(const std::string& file, const PictureOptions& options) {
    return ResultOf(preview::LoadPreview(file, file, ModuleImageFormats(), options.sampling), options);
}

ResultPixels ResultOf(const decoders::StretchedPicture& picture, const PictureOptions& options) {
    PreviewPixels preview;
    preview::PreviewPixelsOf(picture, PreviewBackground, preview);
    ResultPixels result;
    const int threshold = Threshold(options.position);
    if (options.dithering) {
        BlockMeans means;
        BlockMeansOf(preview, means);
        DitherToMonochrome(means, *options.dithering, threshold, result);
    } else {
        ConvertToMonochrome(preview, threshold, result);
    }
    // Comes last, so the threshold and the dithering still judge the picture's own brightness.
    if (options.invert) InvertMonochrome(result);
    return result;
}

}  // namespace lcdtool
