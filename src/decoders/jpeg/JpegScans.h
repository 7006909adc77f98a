#pragma once
// How many scans a file of several scans may have. Each scan makes libjpeg pass over every block of
// the components it takes, whatever its data: a scan of ten bytes without any costs as much as one
// that carries a tenth of the picture, so a few kilobytes of empty scans would keep the decoder busy
// for minutes on a large picture. What bounds the time is the number of scans a component is in: at
// most MostScansPerComponent, the whole decode is at most that many passes over the picture's blocks
// (a component of a quarter of them costing a quarter a scan), and the file has at most that many
// scans for each of its components.
//
// Encoders write far fewer: libjpeg's progression (jpeg_simple_progression, which cjpeg -progressive,
// jpegtran -progressive and Qt use) puts the luminance into 6 scans and each chroma component into 4,
// and each component of gray and CMYK into 6; a sequential file has each component in one scan. 16
// leaves room for scripts that split the bands and bits further (mozjpeg's, jpegrescan's, jpegtran
// -scans). libjpeg-turbo's own guard counts scans alone (djpeg -maxscans, TurboJPEG's scan limit, 500
// in its fuzzers), which bounds the number, not the time a scan costs on a large picture.
//
// The count lives in libjpeg's progress monitor, which libjpeg calls before each step of reading the
// scans (an iMCU row, or the markers up to the next scan) and of each output row. It also ends a decode
// whose stop has been requested (DecodeStop.h). Both end through the error exit, with the codes of
// JpegErrors.h.

#include <array>

#include "decoders/jpeg/JpegLibrary.h"

namespace decoders::jpeg {

inline constexpr int MostScansPerComponent = 16;

struct ScanCount {
    jpeg_progress_mgr library;  // first, so that libjpeg's pointer to it is a pointer to the whole
    int counted = 0;            // the scans counted so far: libjpeg's input_scan_number when last seen
    std::array<int, MAX_COMPONENTS> scansOf{};  // by the component's index in the frame
};

// Makes `count` the progress monitor of `info`, after jpeg_create_decompress.
void CountScans(jpeg_decompress_struct& info, ScanCount& count);

}  // namespace decoders::jpeg
