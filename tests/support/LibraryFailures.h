#pragma once
// How the JPEG and PNG writers and the benchmarks' full decodes take an error from libjpeg-turbo and
// libpng. Both libraries report an error by calling back, and the call must not return: it jumps back
// to where the work began, which then cleans up and reports. Between that point and the jump nothing
// with a destructor may be created.

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <string>

namespace testing_support {

struct JpegFailure {
    jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is one to the whole
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's error_exit: the message into the JpegFailure, then back to its jump buffer.
inline void JpegFailed(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->back, 1);
}

// libpng's error and warning functions; the error pointer given to libpng is a std::string for the
// message.
inline void PngFailed(png_structp png, png_const_charp text) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = text;
    png_longjmp(png, 1);
}
inline void PngWarned(png_structp, png_const_charp) {}

}  // namespace testing_support
