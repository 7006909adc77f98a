// The real program main (src/Project1.cpp is linked into this executable unchanged) with an observer
// that Qt starts together with the application object. When the main window has been shown and drawn
// for the first time, the observer prints the steady clock and the processor time spent so far to
// stdout and ends the program the way "ende" does. It also prints the clock when Qt starts building the
// application object. The clock is the system's monotonic one, so the process that started this one
// can subtract the moment it started it.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace {

long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// User and system time of the whole process, every thread included (Qt's file system watchers too).
long long CpuNanoseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ns = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_usec * 1000LL; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

bool IsMainWindow(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && widget->isWindow() && widget->objectName() == QLatin1String("Form1");
}

class FirstShowObserver final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !shown_ && IsMainWindow(watched)) {
            shown_ = true;
            std::printf("show %lld\n", Now());
        } else if (event->type() == QEvent::Paint && !painted_ && IsMainWindow(watched)) {
            painted_ = true;
            // Queued, so that it runs once this paint and the flush to the screen are done.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("drawn %lld\ncpu %lld\n", Now(), CpuNanoseconds());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool shown_ = false;
    bool painted_ = false;
};

void WatchForFirstShow() {
    // Qt calls this while it builds the application object: the libraries are loaded by now.
    std::printf("app %lld\n", Now());
    auto* observer = new FirstShowObserver;
    observer->setParent(qApp);
    qApp->installEventFilter(observer);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstShow)
