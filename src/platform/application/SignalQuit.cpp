#include "platform/application/SignalQuit.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "decoders/DecodeStop.h"

namespace platform {
namespace {

int signalPipe[2] = {-1, -1};
bool terminationRequested = false;

void NoteSignal(int signal) {
    // The signal may come between a failed call and the interrupted code's look at errno; a write that
    // fails here (the socket full of earlier signals) must not change what that code sees.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // Nothing else is async-signal-safe enough to do here but setting a lock-free flag.
    [[maybe_unused]] const ssize_t n = write(signalPipe[1], &byte, 1);
    // A picture being decoded (on its own thread, the window waiting for it) stops at once rather than
    // when the loop gets to the byte.
    decoders::RequestDecodeStop();
    errno = savedErrno;
}

}  // namespace

void QuitOnTerminationSignals() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        std::perror("Project1: socketpair");
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        terminationRequested = true;
        // exit() rather than quit(): quit() does nothing before the message loop runs, and the
        // start-up's error box is shown before it does.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool TerminationRequested() { return terminationRequested; }

}  // namespace platform
