#pragma once
// A time limit for a blocking system call that has none of its own (a ppdev port claim, for one).
//
// While an InterruptAfter lives, the calling thread gets SIGALRM at the deadline and every few
// milliseconds after it, with a handler that does nothing and does not restart system calls. A call
// that sleeps interruptibly then returns EINTR; the repeats cover a signal that came just before the
// call went to sleep. The caller retries on EINTR until Expired(). The thread's previous SIGALRM
// action and signal mask are put back when it goes away.

#include <signal.h>
#include <time.h>

namespace platform {

class InterruptAfter {
public:
    explicit InterruptAfter(unsigned milliseconds);
    ~InterruptAfter();
    InterruptAfter(const InterruptAfter&) = delete;
    InterruptAfter& operator=(const InterruptAfter&) = delete;

    // True once the deadline has passed.
    bool Expired() const;

private:
    timespec deadline_{};
    struct sigaction savedAction_{};
    sigset_t savedMask_{};
    timer_t timer_{};
    bool armed_ = false;
};

}  // namespace platform
