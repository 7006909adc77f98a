#pragma once
// The kernel's reasons in German. strerror speaks English under the C locale the program runs in, and
// the German window must not: the reasons that opening, claiming and writing a port can meet are worded
// here.

#include <string>

namespace platform {

// The German text of errno `error`; one that has none here is "Systemfehler N (ENGLISH REASON)".
std::string GermanSystemError(int error);

}  // namespace platform
