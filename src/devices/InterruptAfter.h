#pragma once
// A time limit for a blocking system call that has none of its own (a ppdev port claim, for one).
//
// While an InterruptAfter lives, the calling thread gets SIGALRM at the deadline and every few
// milliseconds after it, with a handler that does nothing and does not restart system calls. A call
// that sleeps interruptibly then returns EINTR; the repeats cover a signal that came just before the
// call went to sleep.
//
// Every other catchable signal is blocked for the thread meanwhile, so that the time limit is the only
// thing that interrupts the call: some calls must not simply be repeated after an interruption (the
// kernel queues a second, dangling copy of a port claim that is issued again on the same descriptor).
// Signals that arrive meanwhile stay pending and are taken when the InterruptAfter goes away, which
// also puts back the thread's previous SIGALRM action and signal mask.
//
// An EINTR can still come early (a SIGALRM from outside, the process being stopped and continued), so a
// caller checks Expired() and, where the call cannot be repeated, starts over on a fresh descriptor.

#include <signal.h>
#include <time.h>

namespace devices {

class InterruptAfter {
public:
    // Throws std::system_error when the timer cannot be set up; the call must then not be made, since
    // nothing would end its wait.
    explicit InterruptAfter(unsigned milliseconds);
    ~InterruptAfter();
    InterruptAfter(const InterruptAfter&) = delete;
    InterruptAfter& operator=(const InterruptAfter&) = delete;

    // True once the deadline has passed.
    bool Expired() const;

private:
    void Restore();

    timespec deadline_{};
    struct sigaction savedAction_{};
    sigset_t savedMask_{};
    timer_t timer_{};
    bool armed_ = false;
};

}  // namespace devices
