#pragma once
// Stand-in for the platform's blocking wait, and the clock that waits are measured on.

#include <chrono>

namespace runtime {

// Blocks the calling thread for `milliseconds`.
void Sleep(unsigned milliseconds);

// For tests in which only the order of events matters: every later Sleep calls `wait` instead of
// blocking. nullptr puts the real wait back.
using WaitFunction = void (*)(unsigned milliseconds);
void ReplaceSleep(WaitFunction wait);

// Monotonic, so that a change of the system's time neither stretches a wait nor cuts it short.
using WaitClock = std::chrono::steady_clock;

WaitClock::time_point WaitClockNow();

// Blocks until WaitClockNow() reaches `deadline`: one Sleep for what is left, rounded up to whole
// milliseconds, and none at all when the deadline has passed.
void SleepUntil(WaitClock::time_point deadline);

// For tests that move time themselves: every later WaitClockNow calls `now` instead of reading the
// clock. nullptr puts the clock back.
using ClockFunction = WaitClock::time_point (*)();
void ReplaceWaitClock(ClockFunction now);

}  // namespace runtime
