#pragma once
// What a JPEG's header says of its size, judged before any pixel is decoded: the size it shows at, and
// whether the decoders take it.
//
// A file of one interleaved scan (a baseline photo, as cameras write them) is decoded a band of rows at
// a time, in memory of a few rows whatever its size. A file of several scans (progressive, or
// components in scans of their own) is the exception: each scan adds to every block of the picture, so
// libjpeg holds all of its coefficients, 2 bytes per sample of each component, until the last scan.

#include <cstdint>

#include "decoders/jpeg/JpegLibrary.h"
#include "decoders/jpeg/Orientation.h"

namespace decoders::jpeg {

// The most memory the coefficients of a file of several scans may take: every such file that Qt loads
// within its limit on one image fits, as does a progressive photo of 4:2:0 up to about 170 megapixels.
inline constexpr std::uint64_t MaxCoefficientBytes = std::uint64_t{512} << 20;

struct ShownSize {
    std::uint64_t width;
    std::uint64_t height;
};

// The size of the picture as it shows, turned as `orientation` says; after jpeg_read_header.
ShownSize ShownSizeOf(const jpeg_decompress_struct& info, Orientation orientation);

// The memory libjpeg's whole-picture coefficient buffer takes; 0 for a file of one scan. After
// jpeg_read_header.
std::uint64_t CoefficientBytes(jpeg_decompress_struct& info);

}  // namespace decoders::jpeg
