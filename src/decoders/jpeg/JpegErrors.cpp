#include "decoders/jpeg/JpegErrors.h"

#include <cstdlib>

namespace decoders::jpeg {
namespace {

ErrorManager& ErrorsOf(j_common_ptr info) { return *reinterpret_cast<ErrorManager*>(info->err); }

// What libjpeg's format_message would say of the reader's own errors, in the order of their codes.
const char* const ReaderMessages[] = {"Too many scans for one component", "Decoding stopped"};

extern "C" {

[[noreturn]] static void LandOnError(j_common_ptr info) {
    ErrorManager& errors = ErrorsOf(info);
    // An error outside any Guarded call would jump into a frame that has returned.
    if (!errors.armed) std::abort();
    errors.armed = false;
    std::longjmp(errors.landing, 1);
}

// libjpeg would print each warning to the standard error; the user sees the picture instead.
static void Silent(j_common_ptr) {}

}  // extern "C"

}  // namespace

void InstallErrors(jpeg_decompress_struct& info, ErrorManager& errors) {
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = LandOnError;
    errors.library.output_message = Silent;
    errors.library.addon_message_table = ReaderMessages;
    errors.library.first_addon_message = TooManyScansCode;
    errors.library.last_addon_message = StopRequested;
}

void Raise(j_common_ptr info, ReaderError code) {
    info->err->msg_code = code;
    (*info->err->error_exit)(info);
    std::abort();  // error_exit does not return
}

bool Guarded(ErrorManager& errors, void (*step)(void* context), void* context) {
    errors.armed = true;
    if (setjmp(errors.landing) != 0) return false;
    step(context);
    errors.armed = false;
    return true;
}

}  // namespace decoders::jpeg
