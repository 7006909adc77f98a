/*
 * Announces and carries out the blocking open of a FIFO, during which three signals end the
 * process. The order matters: the message is built, the handlers are installed, the wait is
 * announced, and the old actions return after the open.
 */
#include "devices/FifoReaderWait.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>

#include "runtime/EscapedForMessage.h"
#include "runtime/ProgramName.h"

namespace devices {
namespace {

constexpr std::array EndingSignals{SIGTERM, SIGINT, SIGHUP};

// Made before the handler is installed: a signal handler may not allocate.
std::string waitEndedLine;

// Uses only write and _exit, which are allowed in a signal handler.
void EndWait(int) {
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, waitEndedLine.data(), waitEndedLine.size());
    _exit(2);
}

}  // namespace

int WaitForFifoReader(const std::string& path, const char* kind) {
    const std::string named = std::string(runtime::ProgramName()) + ": " + kind + ' ' + runtime::EscapedForMessage(path);
    waitEndedLine = named + ": the wait for a reader was ended by a signal\n";
    struct sigaction action {};
    action.sa_handler = EndWait;
    sigemptyset(&action.sa_mask);
    // Keeps a second ending signal from interrupting the handler and printing the line twice.
    for (int signal : EndingSignals) sigaddset(&action.sa_mask, signal);
    std::array<struct sigaction, EndingSignals.size()> saved{};
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) sigaction(EndingSignals[i], &action, &saved[i]);
    // Only now: whoever sees the line may end the wait with a signal.
    std::cerr << named << " is a FIFO without a reader; waiting for a program to read it\n";
    int fd = -1;
    do {
        fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    const int error = errno;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) sigaction(EndingSignals[i], &saved[i], nullptr);
    // Restoring the actions may change errno, which the caller reads after -1.
    errno = error;
    return fd;
}

}  // namespace devices
