#include "devices/InterruptAfter.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace devices {
namespace {

constexpr long RepeatNanoseconds = 10'000'000;

void Ignore(int) {}

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec After(unsigned milliseconds) {
    timespec t = Now();
    t.tv_sec += milliseconds / 1000;
    t.tv_nsec += static_cast<long>(milliseconds % 1000) * 1'000'000;
    if (t.tv_nsec >= 1'000'000'000) {
        t.tv_sec += 1;
        t.tv_nsec -= 1'000'000'000;
    }
    return t;
}

[[noreturn]] void Throw(const char* what, int error) { throw std::system_error(error, std::generic_category(), what); }

}  // namespace

InterruptAfter::InterruptAfter(unsigned milliseconds) : deadline_(After(milliseconds)) {
    struct sigaction action {};
    action.sa_handler = Ignore;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the blocked call must return
    if (sigaction(SIGALRM, &action, &savedAction_) != 0) Throw("sigaction", errno);

    sigset_t onlyAlarm;
    sigfillset(&onlyAlarm);
    sigdelset(&onlyAlarm, SIGALRM);
    pthread_sigmask(SIG_SETMASK, &onlyAlarm, &savedMask_);

    // Aimed at this thread only: a process-wide signal could land on another thread and leave the
    // blocked call asleep.
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event._sigev_un._tid = gettid();
    if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
        const int error = errno;
        Restore();
        Throw("timer_create", error);
    }
    armed_ = true;
    itimerspec when{};
    when.it_value = deadline_;
    when.it_interval.tv_nsec = RepeatNanoseconds;
    if (timer_settime(timer_, TIMER_ABSTIME, &when, nullptr) != 0) {
        const int error = errno;
        Restore();
        Throw("timer_settime", error);
    }
}

InterruptAfter::~InterruptAfter() { Restore(); }

void InterruptAfter::Restore() {
    // A signal the timer raised before it was deleted is taken on the way back from timer_delete,
    // while the harmless handler is still installed.
    if (armed_) timer_delete(timer_);
    armed_ = false;
    pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
    sigaction(SIGALRM, &savedAction_, nullptr);
}

bool InterruptAfter::Expired() const {
    const timespec now = Now();
    return now.tv_sec > deadline_.tv_sec || (now.tv_sec == deadline_.tv_sec && now.tv_nsec >= deadline_.tv_nsec);
}

}  // namespace devices
