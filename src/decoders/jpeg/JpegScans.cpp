#include "decoders/jpeg/JpegScans.h"

#include "decoders/DecodeStop.h"
#include "decoders/jpeg/JpegErrors.h"

namespace decoders::jpeg {
namespace {

extern "C" {

// Called by libjpeg from its C frames; ends the decode through the error exit only.
static void Progress(j_common_ptr common) {
    if (DecodeStopRequested()) Raise(common, StopRequested);
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    ScanCount& count = *reinterpret_cast<ScanCount*>(info->progress);
    // A new scan shows as a new scan number, before libjpeg reads any of its data.
    if (info->input_scan_number == count.counted) return;
    count.counted = info->input_scan_number;
    for (int i = 0; i < info->comps_in_scan; ++i) {
        if (++count.scansOf[static_cast<std::size_t>(info->cur_comp_info[i]->component_index)] > MostScansPerComponent) {
            Raise(common, TooManyScansCode);
        }
    }
}

}  // extern "C"

}  // namespace

void CountScans(jpeg_decompress_struct& info, ScanCount& count) {
    count.library.progress_monitor = Progress;
    info.progress = &count.library;
}

}  // namespace decoders::jpeg
