/*
 * Feeds a Qt image row by row into the decoders' area averaging, turning each pixel into a colour
 * value and an opacity only when the sums ask for it.
 */
#include "preview/qt/AreaStretch.h"

#include <cstdint>

#include "decoders/AreaSampling.h"
#include "preview/qt/ColourValues.h"

namespace preview {

decoders::StretchedPicture AveragedPicture(const QImage& picture, int width, int height) {
    if (picture.isNull()) return {};
    // Not premultiplied: the sums weigh each colour by its opacity themselves.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const auto sourceWidth = static_cast<std::uint64_t>(source.width());
    // The alpha question goes to `picture`, not to `source`: after the conversion to ARGB32 even
    // an opaque image reports an alpha channel.
    decoders::AreaAverage average(sourceWidth, static_cast<std::uint64_t>(source.height()), width, height,
                                  picture.hasAlphaChannel());
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        average.AddRow(static_cast<std::uint64_t>(y), 0, 1, sourceWidth, [line](std::uint64_t x) {
            return decoders::SourcePixel{ColourValueOf(line[x]), static_cast<std::uint8_t>(qAlpha(line[x]))};
        });
    }
    return average.Result();
}

}  // namespace preview
