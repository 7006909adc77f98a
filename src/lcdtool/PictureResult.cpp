#include "lcdtool/PictureResult.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include "picture/Monochrome.h"
#include "preview/Preview.h"

namespace lcdtool {

ResultPixels PictureResult(const std::string& file, const PictureOptions& options) {
    const QColor background(RedOf(PreviewBackground), GreenOf(PreviewBackground), BlueOf(PreviewBackground));
    PreviewPixels preview;
    preview::PreviewPixelsOf(preview::LoadPreview(QFile::decodeName(file.c_str())), background, preview);
    ResultPixels result;
    const int threshold = Threshold(options.position);
    if (options.dithering) {
        BlockMeans means;
        BlockMeansOf(preview, means);
        DitherToMonochrome(means, *options.dithering, threshold, result);
    } else {
        ConvertToMonochrome(preview, threshold, result);
    }
    if (options.invert) InvertMonochrome(result);
    return result;
}

}  // namespace lcdtool
