/*
 * Builds the stretched image by copying, for each target pixel, the one source pixel that the
 * decoders' nearest mapping names. In ARGB32 a pixel is a single 32-bit value, so its opacity is
 * copied along with its colour.
 */
#include "preview/qt/NearestStretch.h"

#include <vector>

#include "decoders/NearestSampling.h"

namespace preview {

QImage StretchedNearest(const QImage& picture, int width, int height) {
    if (picture.isNull() || width <= 0 || height <= 0) return {};
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    // The source column depends only on the target column, so the mapping is worked out once and
    // reused for every row.
    std::vector<int> columns;
    for (int c = 0; c < width; ++c) {
        columns.push_back(static_cast<int>(decoders::NearestSource(c, width, static_cast<std::uint64_t>(source.width()))));
    }
    QImage stretched(width, height, QImage::Format_ARGB32);
    for (int r = 0; r < height; ++r) {
        const int row = static_cast<int>(decoders::NearestSource(r, height, static_cast<std::uint64_t>(source.height())));
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(stretched.scanLine(r));
        for (int c = 0; c < width; ++c) to[c] = from[columns[static_cast<std::size_t>(c)]];
    }
    return stretched;
}

}  // namespace preview
