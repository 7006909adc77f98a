#pragma once
// Stand-in for the platform's blocking wait.

namespace platform {

// Blocks the calling thread for `milliseconds`.
void Sleep(unsigned milliseconds);

}  // namespace platform
