#include "decoders/jpeg/JpegAveragedRows.h"

#include <cstdint>

#include "decoders/DecodeStop.h"

namespace decoders::jpeg {

void AveragedRowReading::operator()() {
    const std::uint64_t width = info->output_width;
    const std::uint64_t height = info->output_height;
    // Where the shown picture's top-left pixel is coded says which way its lines run: from the last
    // coded row, or from the end of each.
    const Point corner = CodedPixel(orientation, {0, 0}, width, height);
    const bool fromLastRow = corner.y != 0;
    const bool fromRowEnd = corner.x != 0;
    JSAMPROW rows[1] = {row};
    while (info->output_scanline < info->output_height) {
        if (DecodeStopRequested()) {
            stopped = true;
            return;
        }
        const std::uint64_t coded = info->output_scanline;
        if (jpeg_read_scanlines(info, rows, 1) != 1) {
            stuck = true;
            return;
        }
        const std::uint64_t line = fromLastRow ? height - 1 - coded : coded;
        auto pixelAt = [this, width, fromRowEnd](std::uint64_t i) {
            return SourcePixel{ColourAt(colours, row, static_cast<std::uint32_t>(fromRowEnd ? width - 1 - i : i))};
        };
        if (SwapsSides(orientation)) {
            average->AddColumn(line, 0, 1, width, pixelAt);
        } else {
            average->AddRow(line, 0, 1, width, pixelAt);
        }
    }
    jpeg_finish_decompress(info);
}

}  // namespace decoders::jpeg
