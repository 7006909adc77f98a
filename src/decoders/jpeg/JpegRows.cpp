#include "decoders/jpeg/JpegRows.h"

#include "decoders/DecodeStop.h"

namespace decoders::jpeg {

bool RowReading::ReadRow() {
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(info, rows, 1) == 1) return true;
    stuck = true;
    return false;
}

bool RowReading::MoveTo(JDIMENSION line) {
    const auto group = static_cast<JDIMENSION>(info->max_v_samp_factor);
    while (info->output_scanline < line) {
        if (info->output_scanline % group != 0) {
            if (!ReadRow()) return false;
        } else {
            jpeg_skip_scanlines(info, line - info->output_scanline);
        }
    }
    return true;
}

void RowReading::operator()() {
    const Sample* samples = plan->samples.data();
    for (const CodedRow& coded : plan->rows) {
        // jpeg_skip_scanlines does not call the progress monitor, which looks at the flag too.
        if (DecodeStopRequested()) {
            stopped = true;
            return;
        }
        if (!MoveTo(coded.row) || !ReadRow()) return;
        for (std::uint32_t s = coded.firstSample; s < coded.endSample; ++s) {
            targets[samples[s].target] = ColourAt(colours, row, samples[s].column);
        }
    }
    // The last row is decoded, not skipped: skipping to the end would leave the rest of the file unread.
    if (info->output_scanline < info->output_height) {
        if (!MoveTo(info->output_height - 1) || !ReadRow()) return;
    }
    jpeg_finish_decompress(info);
}

}  // namespace decoders::jpeg
