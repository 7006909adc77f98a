#include "lcdtool/PictureResult.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include "picture/Monochrome.h"
#include "platform/window/ColourValues.h"
#include "platform/window/PictureBox.h"
#include "platform/window/PictureLoader.h"

namespace lcdtool {

ResultPixels PictureResult(const std::string& file, const PictureOptions& options) {
    const QImage loaded = platform::LoadPictureStretched(QFile::decodeName(file.c_str()), PreviewWidth, PreviewHeight);
    const QColor background(RedOf(PreviewBackground), GreenOf(PreviewBackground), BlueOf(PreviewBackground));
    PreviewPixels preview;
    platform::ColourValuesInto(platform::RenderingOf(loaded, {PreviewWidth, PreviewHeight}, true, background), preview);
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
