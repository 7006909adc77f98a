#include "decoders/jpeg/JpegSource.h"

#include <algorithm>

#include "decoders/DecodeStop.h"
#include "decoders/jpeg/JpegErrors.h"

namespace decoders::jpeg {
namespace {

StreamSource& SourceOf(j_decompress_ptr info) { return *reinterpret_cast<StreamSource*>(info->src); }

extern "C" {

static void StartReading(j_decompress_ptr) {}

// Called by libjpeg from its C frames: nothing may be thrown. A stream that fails reads as the end of
// the file, after what it gave before it failed. A stop request ends the decode here too, so that no
// long run of markers is read through after it.
static boolean FillChunk(j_decompress_ptr info) {
    if (DecodeStopRequested()) Raise(reinterpret_cast<j_common_ptr>(info), StopRequested);
    StreamSource& source = SourceOf(info);
    std::streamsize n = 0;
    if (source.left > 0) {
        const auto wanted = static_cast<std::streamsize>(std::min<std::uint64_t>(source.left, source.chunk.size()));
        bool failed = false;
        try {
            source.in->read(reinterpret_cast<char*>(source.chunk.data()), wanted);
        } catch (...) {
            failed = true;
        }
        n = std::max<std::streamsize>(source.in->gcount(), 0);
        source.left = failed ? 0 : source.left - static_cast<std::uint64_t>(n);
    }
    if (n == 0) {
        source.left = 0;
        source.chunk[0] = 0xFF;
        source.chunk[1] = JPEG_EOI;
        n = 2;
    }
    source.library.next_input_byte = source.chunk.data();
    source.library.bytes_in_buffer = static_cast<std::size_t>(n);
    return TRUE;
}

// Markers that are not kept (thumbnails, comments) are read through chunk by chunk, so that the chunks
// stay where a plain read would put them.
static void SkipBytes(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& library = SourceOf(info).library;
    auto left = static_cast<std::size_t>(count);
    while (left > library.bytes_in_buffer) {
        left -= library.bytes_in_buffer;
        FillChunk(info);
    }
    library.next_input_byte += left;
    library.bytes_in_buffer -= left;
}

static void StopReading(j_decompress_ptr) {}

}  // extern "C"

}  // namespace

void UseStreamSource(jpeg_decompress_struct& info, StreamSource& source, std::istream& in, std::uint64_t fileSize) {
    source.in = &in;
    source.left = fileSize;
    source.library.init_source = StartReading;
    source.library.fill_input_buffer = FillChunk;
    source.library.skip_input_data = SkipBytes;
    source.library.resync_to_restart = jpeg_resync_to_restart;
    source.library.term_source = StopReading;
    source.library.next_input_byte = source.chunk.data();
    source.library.bytes_in_buffer = 0;
    info.src = &source.library;
}

}  // namespace decoders::jpeg
