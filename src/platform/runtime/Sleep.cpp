/*
 * Blocks through the standard library; other threads keep running meanwhile.
 */
#include "platform/runtime/Sleep.h"

#include <chrono>
#include <thread>

namespace platform {

void Sleep(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
