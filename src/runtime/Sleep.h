#pragma once
// Stand-in for the platform's blocking wait.

namespace runtime {

// Blocks the calling thread for `milliseconds`.
void Sleep(unsigned milliseconds);

// For tests in which only the order of events matters: every later Sleep calls `wait` instead of
// blocking. nullptr puts the real wait back.
using WaitFunction = void (*)(unsigned milliseconds);
void ReplaceSleep(WaitFunction wait);

}  // namespace runtime
