/*
 * Turns the stop signals into a number to read and a pipe to wait on. A signal handler has no
 * object to work with, so the state is the file's own and one StopSignals may live at a time.
 */
#include "server/net/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace server {
namespace {

constexpr std::array<int, 3> Stops = {SIGTERM, SIGINT, SIGHUP};

int wake[2] = {-1, -1};
volatile sig_atomic_t received = 0;
struct sigaction previous[Stops.size()];
struct sigaction previousPipe;

// Sets the number before writing, so whoever the byte wakes finds it. errno is put back because
// the interrupted code may be about to read it.
extern "C" void Stop(int signal) {
    const int saved = errno;
    received = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake[1], &byte, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
    // Made before the handlers go in, so the first signal already has a pipe to write to.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make the signal pipe");
    received = 0;
    struct sigaction action {};
    action.sa_handler = Stop;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < Stops.size(); ++i) ::sigaction(Stops[i], &action, &previous[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previousPipe);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < Stops.size(); ++i) ::sigaction(Stops[i], &previous[i], nullptr);
    ::sigaction(SIGPIPE, &previousPipe, nullptr);
    ::close(wake[0]);
    ::close(wake[1]);
    wake[0] = wake[1] = -1;
}

int StopSignals::Descriptor() const { return wake[0]; }

int StopSignals::Received() const { return received; }

}  // namespace server
