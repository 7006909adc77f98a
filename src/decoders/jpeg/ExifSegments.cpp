#include "decoders/jpeg/ExifSegments.h"

#include <algorithm>
#include <string_view>

#include "decoders/jpeg/JpegErrors.h"

namespace decoders::jpeg {
namespace {

constexpr std::string_view ExifHeader{"Exif\0\0", 6};

jpeg_source_mgr& Filled(j_decompress_ptr info) {
    jpeg_source_mgr& source = *info->src;
    // The reader's source never suspends; libjpeg's own marker readers give up alike.
    if (source.bytes_in_buffer == 0 && !(*source.fill_input_buffer)(info)) ERREXIT(info, JERR_CANT_SUSPEND);
    return source;
}

JOCTET NextByte(j_decompress_ptr info) {
    jpeg_source_mgr& source = Filled(info);
    --source.bytes_in_buffer;
    return *source.next_input_byte++;
}

extern "C" {

// Called by libjpeg from its C frames, right after an APP1 marker; reads the whole segment, as
// libjpeg's own readers do: a length below 2 is one without data, and nothing more is read.
static boolean ReadApp1(j_decompress_ptr info) {
    ExifSegments& segments = *static_cast<ExifSegments*>(info->client_data);
    const unsigned high = NextByte(info);
    const unsigned length = high << 8 | NextByte(info);
    if (length <= 2) return TRUE;
    std::size_t left = length - 2;
    while (left > 0 && segments.Room() > 0) {
        jpeg_source_mgr& source = Filled(info);
        const std::size_t count = std::min({left, source.bytes_in_buffer, segments.Room()});
        if (!segments.Keep(source.next_input_byte, count)) ERREXIT(info, JERR_OUT_OF_MEMORY);
        source.next_input_byte += count;
        source.bytes_in_buffer -= count;
        left -= count;
    }
    if (left > 0) (*info->src->skip_input_data)(info, static_cast<long>(left));
    return TRUE;
}

}  // extern "C"

}  // namespace

void ExifSegments::ReadFrom(jpeg_decompress_struct& info) {
    info.client_data = this;
    jpeg_set_marker_processor(&info, JPEG_APP0 + 1, ReadApp1);
}

bool ExifSegments::Keep(const JOCTET* bytes, std::size_t count) {
    try {
        joined_.append(reinterpret_cast<const char*>(bytes), count);
    } catch (...) {
        return false;
    }
    // Bytes that do not begin "Exif\0\0" give no orientation, whatever follows them.
    const std::size_t known = std::min(joined_.size(), ExifHeader.size());
    if (std::string_view(joined_).substr(0, known) != ExifHeader.substr(0, known)) {
        joined_.clear();
        closed_ = true;
    }
    return true;
}

}  // namespace decoders::jpeg
