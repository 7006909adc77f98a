#include "platform/port/TraceFileOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "platform/port/EscapedForMessage.h"
#include "platform/runtime/ProgramName.h"

namespace platform {
namespace {

constexpr std::array EndingSignals{SIGTERM, SIGINT, SIGHUP};

// Made before the handler is installed: a signal handler may not allocate.
std::string waitEndedLine;

void EndWait(int) {
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, waitEndedLine.data(), waitEndedLine.size());
    _exit(2);
}

bool IsFifo(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// The blocking open of a FIFO for writing, which returns once a reader has opened it.
int WaitForReader(const std::string& path) {
    waitEndedLine = std::string(ProgramName()) + ": trace file " + EscapedForMessage(path) + ": the wait for a reader was ended by a signal\n";
    struct sigaction action {};
    action.sa_handler = EndWait;
    sigemptyset(&action.sa_mask);
    for (int signal : EndingSignals) sigaddset(&action.sa_mask, signal);
    std::array<struct sigaction, EndingSignals.size()> saved{};
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) sigaction(EndingSignals[i], &action, &saved[i]);
    // Only now: whoever sees the line may end the wait with a signal.
    std::cerr << ProgramName() << ": trace file " << EscapedForMessage(path) << " is a FIFO without a reader; waiting for a program to read it\n";
    int fd = -1;
    do {
        fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    const int error = errno;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) sigaction(EndingSignals[i], &saved[i], nullptr);
    errno = error;
    return fd;
}

}  // namespace

int OpenTraceFile(const std::string& path) {
    // Without O_NONBLOCK a FIFO's open would wait for a reader unannounced; with it, it fails with ENXIO.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && errno == ENXIO && IsFifo(path)) fd = WaitForReader(path);
    if (fd < 0) throw std::runtime_error("cannot create trace file " + path + ": " + std::strerror(errno));
    // A full pipe makes a write wait for its reader, rather than fail.
    if (const int flags = fcntl(fd, F_GETFL); flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace platform
