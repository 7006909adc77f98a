/*
 * Sends waits and clock readings through two process-wide function pointers, where null selects
 * the real thread sleep or the steady clock. SleepUntil goes through both, so with both replaced a
 * deadline can pass without real time.
 */
#include "runtime/Sleep.h"

#include <thread>

namespace runtime {
namespace {

WaitFunction replacement = nullptr;
ClockFunction clockReplacement = nullptr;

}  // namespace

void Sleep(unsigned milliseconds) {
    if (replacement != nullptr) {
        replacement(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ReplaceSleep(WaitFunction wait) { replacement = wait; }

WaitClock::time_point WaitClockNow() {
    return clockReplacement != nullptr ? clockReplacement() : WaitClock::now();
}

void SleepUntil(WaitClock::time_point deadline) {
    // Rounding down would wake too early: 2.3 ms left becomes a Sleep of 3. A passed deadline
    // gives zero or less, and a negative count must not reach the unsigned cast.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - WaitClockNow());
    if (left.count() > 0) Sleep(static_cast<unsigned>(left.count()));
}

void ReplaceWaitClock(ClockFunction now) { clockReplacement = now; }

}  // namespace runtime
