// The time limit for blocking calls, on a pipe read that would otherwise sleep for ever.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/port/InterruptAfter.h"

using platform::InterruptAfter;

namespace {

class InterruptAfterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
    void TearDown() override {
        close(fds_[0]);
        close(fds_[1]);
    }

    // Reads one byte the way the port claim waits: retry on EINTR until the limit has passed.
    int ReadWithin(unsigned milliseconds, int& error) {
        const InterruptAfter limit(milliseconds);
        char byte = 0;
        for (;;) {
            const ssize_t n = read(fds_[0], &byte, 1);
            error = n < 0 ? errno : 0;
            if (n >= 0 || error != EINTR || limit.Expired()) return static_cast<int>(n);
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
