/*
 * Keeps one process-wide flag that a stop request raises and decoders poll, the poll turning it
 * into an exception.
 */
#include "decoders/DecodeStop.h"

#include <atomic>

namespace decoders {
namespace {

// Relaxed order suffices throughout, as the flag publishes no other data.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");

}  // namespace

void RequestDecodeStop() noexcept { stopRequested.store(true, std::memory_order_relaxed); }

bool DecodeStopRequested() noexcept { return stopRequested.load(std::memory_order_relaxed); }

void StopDecodeIfRequested() {
    if (DecodeStopRequested()) throw DecodeStopped();
}

void ClearDecodeStop() noexcept { stopRequested.store(false, std::memory_order_relaxed); }

}  // namespace decoders
