#include "decoders/webp/WebpRows.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <utility>

#include "decoders/PictureFileError.h"

namespace decoders::webp {

WebpRows::WebpRows(int width, int height, RowSink sink)
    : width_(width),
      height_(height),
      sink_(std::move(sink)),
      stride_(static_cast<std::size_t>(width) * 4),
      bytes_(stride_ * static_cast<std::size_t>(height)) {
    void* mapped = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    output_ = static_cast<std::uint8_t*>(mapped);
    WebPInitDecoderConfig(&config_);
    WebPDecBuffer& buffer = config_.output;
    buffer.colorspace = MODE_RGBA;
    buffer.is_external_memory = 1;
    buffer.u.RGBA.rgba = output_;
    buffer.u.RGBA.stride = static_cast<int>(stride_);
    buffer.u.RGBA.size = bytes_;
    // A lossy picture's loop filter on a thread of its own beside the decoding, the same pixels.
    config_.options.use_threads = 1;
    decoder_ = WebPIDecode(nullptr, 0, &config_);
    if (decoder_ == nullptr) {
        ::munmap(output_, bytes_);
        throw std::bad_alloc();
    }
}

WebpRows::~WebpRows() {
    WebPIDelete(decoder_);
    ::munmap(output_, bytes_);
}

bool WebpRows::Update(const std::uint8_t* data, std::size_t size) {
    return HandOut(WebPIUpdate(decoder_, data, size));
}

bool WebpRows::Append(const std::uint8_t* data, std::size_t size) {
    return HandOut(WebPIAppend(decoder_, data, size));
}

bool WebpRows::HandOut(VP8StatusCode status) {
    if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED) throw InvalidPicture();
    int finished = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    // Until libwebp has read the bitstream's header it has laid out no output, of size 0.
    if (WebPIDecGetRGB(decoder_, &finished, &width, &height, &stride) != nullptr && width > 0) {
        // The size that the features gave, from the file's first bytes: a bitstream whose own header
        // says otherwise is damaged.
        if (width != width_ || height != height_) throw InvalidPicture();
        for (; handedOut_ < finished; ++handedOut_) {
            sink_(handedOut_, output_ + static_cast<std::size_t>(handedOut_) * stride_);
        }
        ReleaseBefore(handedOut_);
    }
    if (status == VP8_STATUS_OK && handedOut_ < height_) throw InvalidPicture();
    return status == VP8_STATUS_OK;
}

void WebpRows::ReleaseBefore(int row) {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t end = static_cast<std::size_t>(row) * stride_ / page * page;
    if (end <= released_) return;
    ::madvise(output_ + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

}  // namespace decoders::webp
