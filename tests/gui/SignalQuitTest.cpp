// The termination signals' handler, as the interrupted code sees it.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include <cerrno>
#include <csignal>

#include "decoders/DecodeStop.h"
#include "platform/application/SignalQuit.h"

class SignalQuitTest : public QObject {
    Q_OBJECT

private slots:
    // Guards against the handler's own failing write changing errno under the code it interrupted,
    // which would then act on a wrong error (EAGAIN instead of its own).
    void aSignalLeavesErrnoAsItWas() {
        // The two lowest free descriptors are the ones the handler's socket pair gets: its write end is
        // the second. Filled up, it makes the handler's write fail the way many signals in a row do.
        const int first = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int second = open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(first >= 0 && second >= 0);
        close(first);
        close(second);
        platform::QuitOnTerminationSignals();
        struct stat status {};
        QVERIFY(fstat(second, &status) == 0 && S_ISSOCK(status.st_mode));
        const char byte = 0;
        while (write(second, &byte, 1) == 1) {
        }
        QCOMPARE(errno, EAGAIN);

        errno = EDOM;
        QCOMPARE(raise(SIGHUP), 0);
        QCOMPARE(errno, EDOM);
    }

    // A picture being decoded when the signal comes stops at once, not when the loop gets to the signal.
    void aSignalStopsADecodeAtOnce() {
        decoders::ClearDecodeStop();
        platform::QuitOnTerminationSignals();
        QCOMPARE(raise(SIGTERM), 0);
        QVERIFY(decoders::DecodeStopRequested());
    }
};

QTEST_GUILESS_MAIN(SignalQuitTest)
#include "SignalQuitTest.moc"
