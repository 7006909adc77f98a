#pragma once
// libjpeg reports an error by calling error_exit, which must not return, from deep inside its C frames.
// A C++ exception must not pass through those frames, so error_exit jumps back (longjmp) to the place
// where the call into libjpeg began (setjmp, in Guarded), and the C++ code there throws.
//
// Every frame between Guarded and libjpeg, the step given to it included, may hold only objects without
// destructors: the jump skips them. Warnings (corrupt data that libjpeg works around, a file that ends
// early) are counted and not shown; the picture goes on decoding, as Qt's JPEG reader does.
//
// The reader's own callbacks inside libjpeg (its data source, progress monitor and marker reader) end a
// decode the same way, with a code of their own (Raise).

#include <csetjmp>

#include "decoders/jpeg/JpegLibrary.h"

namespace decoders::jpeg {

struct ErrorManager {
    jpeg_error_mgr library;  // first, so that libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf landing;
    bool armed = false;  // whether a Guarded call is under way to land in
};

// The reader's own errors, numbered far above libjpeg's codes (jerror.h) of any version.
enum ReaderError : int {
    TooManyScansCode = 1000,  // a component in more scans than the reader decodes (JpegScans.h)
    StopRequested = 1001,     // the program is ending (DecodeStop.h)
};

// Ends the decode from inside libjpeg with `code` as the error's code, through the error exit.
[[noreturn]] void Raise(j_common_ptr info, ReaderError code);

// Sets `errors` up as the error handler of `info`, before jpeg_create_decompress.
void InstallErrors(jpeg_decompress_struct& info, ErrorManager& errors);

// Runs step(context); returns false when libjpeg raised an error inside it. The code of the error is
// then errors.library.msg_code (J_MESSAGE_CODE, jerror.h).
bool Guarded(ErrorManager& errors, void (*step)(void* context), void* context);

// Runs `step()` as Guarded does.
template <typename Step>
bool Guarded(ErrorManager& errors, Step& step) {
    return Guarded(errors, [](void* context) { (*static_cast<Step*>(context))(); }, &step);
}

}  // namespace decoders::jpeg
