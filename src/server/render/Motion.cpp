/*
 * Turns tick counts into positions by arithmetic alone; nothing is remembered between calls, so
 * the same tick gives the same position.
 */
#include "server/render/Motion.h"

#include <algorithm>

namespace server {

long long MovesAfter(long long ticks, int speed) {
    if (ticks <= 0 || speed == 0) return 0;
    if (speed > 0) return ticks / speed;
    // Widened before the sign is turned, since the lowest int has no positive counterpart.
    return ticks * -static_cast<long long>(speed);
}

int ThereAndBack(long long moves, int count) {
    if (count < 2 || moves <= 0) return 0;
    // A full round is 2 * count moves: for a count of 3, move 4 has phase 4 and gives 6 - 1 - 4 =
    // 1.
    const long long phase = moves % (2LL * count);
    return static_cast<int>(phase < count ? phase : 2LL * count - 1 - phase);
}

int TitleOffset(long long ticks, int overflow) {
    if (overflow <= 0 || ticks <= 0) return 0;
    const long long half = TitlePauseTicks + static_cast<long long>(overflow) * TitleStepTicks;
    long long phase = ticks % (2 * half);
    const bool back = phase >= half;
    if (back) phase -= half;
    // The + 1 makes the first step fall on the tick that ends the pause: with an overflow of 3 the
    // offset becomes 1 at tick 8, 2 at 10 and 3 at 12, and the way back begins at 14 with its own
    // pause.
    const long long steps = phase < TitlePauseTicks ? 0 : (phase - TitlePauseTicks) / TitleStepTicks + 1;
    const int forth = static_cast<int>(std::min<long long>(overflow, steps));
    return back ? overflow - forth : forth;
}

}  // namespace server
