// The time limit for blocking calls, on a pipe read that would otherwise sleep for ever.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <system_error>
#include <thread>

#include "devices/InterruptAfter.h"

using devices::InterruptAfter;

namespace {

class InterruptAfterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
    void TearDown() override {
        close(fds_[0]);
        close(fds_[1]);
    }

    // Reads one byte the way the port claim waits: retry on EINTR until the limit has passed.
    // `early` counts the interruptions that came before the limit.
    int ReadWithin(unsigned milliseconds, int& error, int* early = nullptr) {
        const InterruptAfter limit(milliseconds);
        char byte = 0;
        for (;;) {
            const ssize_t n = read(fds_[0], &byte, 1);
            error = n < 0 ? errno : 0;
            if (n >= 0 || error != EINTR || limit.Expired()) return static_cast<int>(n);
            if (early) ++*early;
        }
    }

    int fds_[2] = {-1, -1};
};

TEST_F(InterruptAfterTest, ABlockedCallReturnsEintrOnceTheLimitHasPassed) {
    const auto start = std::chrono::steady_clock::now();
    int error = 0;
    EXPECT_EQ(ReadWithin(40, error), -1);
    EXPECT_EQ(error, EINTR);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

TEST_F(InterruptAfterTest, ACallThatCompletesInTimeIsNotDisturbed) {
    ASSERT_EQ(write(fds_[1], "x", 1), 1);
    int error = 0;
    EXPECT_EQ(ReadWithin(1000, error), 1);
    EXPECT_EQ(error, 0);
}

void MarkAlarm(int) {}

volatile sig_atomic_t userSignals = 0;
void CountUserSignal(int) { userSignals = userSignals + 1; }

// Guards the port claim: a termination signal that interrupted the wait made the claim be issued again
// on the same descriptor, which corrupts the kernel's list of devices waiting for the port.
TEST_F(InterruptAfterTest, OnlyTheTimeLimitInterruptsAndOtherSignalsAreTakenAfterTheWait) {
    struct sigaction count {};
    count.sa_handler = CountUserSignal;
    sigemptyset(&count.sa_mask);
    count.sa_flags = 0;  // would interrupt the read if it were let through
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &count, &before), 0);
    userSignals = 0;

    // Signals the waiting thread over and over until its wait is over, so that some surely arrive
    // while it sleeps in the read.
    const pthread_t waiter = pthread_self();
    std::atomic<bool> done{false};
    std::thread sender([&] {
        while (!done) {
            pthread_kill(waiter, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int error = 0, early = 0;
    const int n = ReadWithin(200, error, &early);
    const sig_atomic_t takenDuringWait = userSignals;
    done = true;
    sender.join();

    EXPECT_EQ(n, -1);
    EXPECT_EQ(error, EINTR);
    EXPECT_EQ(early, 0) << "another signal interrupted the wait before its limit";
    EXPECT_GE(takenDuringWait, 1) << "the signals that came during the wait were lost";
    sigaction(SIGUSR1, &before, nullptr);
}

TEST_F(InterruptAfterTest, ATimerThatCannotBeMadeRefusesTheWaitAndLeavesTheThreadAsItWas) {
    // A posix timer takes a queued signal of the process's allowance; none left, none made.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_SIGPENDING, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_SIGPENDING, &none), 0);
    struct sigaction actionBefore {};
    sigaction(SIGALRM, nullptr, &actionBefore);
    sigset_t maskBefore;
    pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);

    bool refused = false;
    try {
        const InterruptAfter limit(20);
    } catch (const std::system_error& error) {
        refused = error.code().value() == EAGAIN;
    }
    setrlimit(RLIMIT_SIGPENDING, &saved);

    EXPECT_TRUE(refused) << "a wait without a time limit would sleep for as long as the port is held";
    struct sigaction actionAfter {};
    sigaction(SIGALRM, nullptr, &actionAfter);
    EXPECT_EQ(actionAfter.sa_handler, actionBefore.sa_handler);
    sigset_t maskAfter;
    pthread_sigmask(SIG_SETMASK, nullptr, &maskAfter);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGUSR1}) {
        EXPECT_EQ(sigismember(&maskAfter, signal), sigismember(&maskBefore, signal)) << "signal " << signal;
    }
}

TEST_F(InterruptAfterTest, PutsBackTheSignalActionAndMaskAndLeavesNoSignalBehind) {
    struct sigaction mine {};
    mine.sa_handler = MarkAlarm;
    sigemptyset(&mine.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGALRM, &mine, &before), 0);
    sigset_t blocked, mask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGALRM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &mask), 0);

    int error = 0;
    EXPECT_EQ(ReadWithin(20, error), -1);  // interrupted although SIGALRM was blocked before

    struct sigaction after {};
    sigaction(SIGALRM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, MarkAlarm);
    sigset_t now;
    pthread_sigmask(SIG_SETMASK, &mask, &now);
    EXPECT_TRUE(sigismember(&now, SIGALRM));
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGALRM));
    sigaction(SIGALRM, &before, nullptr);

    // With the default action back (end the process), a late signal from the timer would end the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace
