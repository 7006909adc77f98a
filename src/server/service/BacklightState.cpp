/*
 * Reduces two settings to one and derives on or off from it and the tick number alone, so nothing
 * is remembered between calls.
 */
#include "server/service/BacklightState.h"

namespace server {

bool BacklightOn(Backlight screen, Backlight client, long long tick) {
    const Backlight chosen = screen != Backlight::Open ? screen : client;
    switch (chosen) {
        case Backlight::Open:
        case Backlight::On: return true;
        case Backlight::Off:
        case Backlight::Toggle: return false;
        // Dark at tick 0 and at each later multiple of TicksPerSecond.
        case Backlight::Blink: return tick % TicksPerSecond != 0;
        case Backlight::Flash: return (tick / (TicksPerSecond / 2)) % 2 == 0;
    }
    return true;
}

}  // namespace server
