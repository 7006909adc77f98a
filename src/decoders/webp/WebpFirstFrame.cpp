/*
 * Demuxes the file and copies the first frame's geometry and place into a plain struct that
 * outlives the demuxer; the offset counts from the start of the caller's bytes.
 */
#include "decoders/webp/WebpFirstFrame.h"

#include <webp/demux.h>

#include <memory>

#include "decoders/PictureFileError.h"

namespace decoders::webp {

WebpFrame FirstFrame(const std::vector<std::uint8_t>& file) {
    const WebPData data{file.data(), file.size()};
    const std::unique_ptr<WebPDemuxer, void (*)(WebPDemuxer*)> demuxer(WebPDemux(&data), WebPDemuxDelete);
    if (demuxer == nullptr) throw InvalidPicture();
    WebPIterator frame;
    // Frames are numbered from 1; 0 would ask for the last one.
    if (!WebPDemuxGetFrame(demuxer.get(), 1, &frame)) throw InvalidPicture();
    WebpFrame first;
    first.canvas.width = static_cast<int>(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH));
    first.canvas.height = static_cast<int>(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT));
    first.canvas.frameLeft = frame.x_offset;
    first.canvas.frameTop = frame.y_offset;
    first.canvas.frameWidth = frame.width;
    first.canvas.frameHeight = frame.height;
    first.hasAlpha = frame.has_alpha != 0;
    // The demuxer works on the caller's buffer without copying it, so the fragment points into
    // `file` and the difference is an offset.
    first.offset = static_cast<std::size_t>(frame.fragment.bytes - file.data());
    first.size = frame.fragment.size;
    WebPDemuxReleaseIterator(&frame);
    return first;
}

}  // namespace decoders::webp
