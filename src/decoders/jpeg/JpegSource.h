#pragma once
// libjpeg's data source over a std::istream, read in chunks of 32 KB. Past the end of the file it
// gives an end-of-image marker, again and again, so that a truncated file decodes as far as its data
// goes, with the rest left gray by libjpeg (a warning, not an error), as Qt's JPEG reader does.
// libjpeg-turbo's fast Huffman decoder runs only while the chunk holds at least 512 bytes for each
// block of the MCU (up to 5 KB); with the 4 KB chunks that Qt reads, most MCUs went through its slow
// decoder, a tenth of lcdtool picture's time. Where libjpeg-turbo meets damage or a marker it takes the
// slow decoder whatever the chunk, so a damaged file still decodes to Qt's pixels. A decode whose stop
// has been requested (DecodeStop.h) ends at the next chunk.

#include <array>
#include <cstdint>
#include <istream>

#include "decoders/jpeg/JpegLibrary.h"

namespace decoders::jpeg {

struct StreamSource {
    jpeg_source_mgr library;  // first, so that libjpeg's pointer to it is a pointer to the whole
    std::istream* in = nullptr;
    std::uint64_t left = 0;  // bytes of the file not read yet
    std::array<JOCTET, 32 * 1024> chunk{};
};

// Makes `source` the data source of `info`: the `fileSize` bytes of `in` from where it stands.
// `in` and `source` must outlive the decompression.
void UseStreamSource(jpeg_decompress_struct& info, StreamSource& source, std::istream& in, std::uint64_t fileSize);

}  // namespace decoders::jpeg
