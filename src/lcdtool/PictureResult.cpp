#include "lcdtool/PictureResult.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include "picture/Monochrome.h"
#include "preview/ColourValues.h"
#include "preview/PreviewRendering.h"
#include "preview/PictureLoader.h"

namespace lcdtool {

ResultPixels PictureResult(const std::string& file, const PictureOptions& options) {
    const QImage loaded = preview::LoadPictureStretched(QFile::decodeName(file.c_str()), PreviewWidth, PreviewHeight);
    const QColor background(RedOf(PreviewBackground), GreenOf(PreviewBackground), BlueOf(PreviewBackground));
    PreviewPixels preview;
    preview::ColourValuesInto(preview::RenderingOf(loaded, {PreviewWidth, PreviewHeight}, true, background), preview);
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
