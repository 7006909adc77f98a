#pragma once
// A decode that the program's end cuts short. The decoders look at one flag between rows and, inside
// libjpeg, in its progress monitor, so that a termination signal, "ende" or the close box ends the
// program within a fraction of a second even while a huge or hostile picture is being decoded. The flag
// is a lock-free atomic: a signal handler may set it, and a decode on another thread sees it.

#include <exception>

namespace decoders {

// Thrown by a decoder that found the flag set. No picture and nothing for the user to see: the program
// is on its way out.
class DecodeStopped final : public std::exception {
public:
    const char* what() const noexcept override { return "picture decoding stopped: the program is ending"; }
};

// Async-signal-safe.
void RequestDecodeStop() noexcept;
bool DecodeStopRequested() noexcept;
// Throws DecodeStopped when a stop has been requested.
void StopDecodeIfRequested();
// Lets decodes run again: for a test that stopped one.
void ClearDecodeStop() noexcept;

}  // namespace decoders
