#include "runtime/Sleep.h"

#include <chrono>
#include <thread>

namespace runtime {
namespace {

WaitFunction replacement = nullptr;

}  // namespace

void Sleep(unsigned milliseconds) {
    if (replacement != nullptr) {
        replacement(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ReplaceSleep(WaitFunction wait) { replacement = wait; }

}  // namespace runtime
