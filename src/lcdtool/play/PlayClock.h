#pragma once
// When lcdtool play shows each frame: the start plus every delay before it, divided by the speed, so
// that the play keeps to the file's time however long each send took, and rounding never adds up.

#include <chrono>
#include <cstdint>

namespace lcdtool {

class PlayClock {
public:
    using Clock = std::chrono::steady_clock;

    PlayClock(Clock::time_point start, double speed) : start_(start), speed_(speed) {}

    // When the frame now is due, and when it ends if it lasts `delayMs`.
    Clock::time_point Due() const { return At(elapsedMs_); }
    Clock::time_point End(int delayMs) const { return At(elapsedMs_ + delayMs); }
    // On to the next frame, after one of `delayMs`.
    void Advance(int delayMs) { elapsedMs_ += delayMs; }

private:
    Clock::time_point At(std::int64_t fileMs) const {
        return start_ + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double, std::milli>(static_cast<double>(fileMs) / speed_));
    }

    Clock::time_point start_;
    double speed_;
    std::int64_t elapsedMs_ = 0;
};

}  // namespace lcdtool
