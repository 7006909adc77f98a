#include "platform/window/AnsweringLoad.h"

#include <pthread.h>

#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "decoders/DecodeStop.h"
#include "platform/application/HeldInput.h"
#include "platform/window/PreviewImage.h"
#include "preview/PictureLoader.h"

namespace platform {
namespace {

// Most pictures are decoded within this; until then the window waits as it always did, without an
// event loop of its own (which costs several times what a small picture's decode does).
constexpr std::chrono::milliseconds QuickDecode{20};

// The one thread that decodes pictures, made on the first load and kept: starting a thread for every
// load would cost as much as decoding a small picture.
class DecodeThread {
public:
    DecodeThread() : thread_([this] { Serve(); }) {}
    ~DecodeThread() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    DecodeThread(const DecodeThread&) = delete;
    DecodeThread& operator=(const DecodeThread&) = delete;

    // Starts `job` on the thread; it must not throw.
    void Start(std::function<void()> job) {
        {
            const std::lock_guard lock(mutex_);
            job_ = std::move(job);
            finished_ = false;
        }
        changed_.notify_all();
    }
    // Whether the job has finished, waiting at most `limit` for it.
    bool WaitFinished(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return finished_; });
    }
    void WaitFinished() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return finished_; });
    }

private:
    void Serve() {
        pthread_setname_np(pthread_self(), "PictureLoad");  // what top -H and the tests see
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return ending_ || job_; });
            if (ending_) return;
            std::function<void()> job = std::move(job_);
            job_ = nullptr;
            lock.unlock();
            job();
            lock.lock();
            finished_ = true;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool finished_ = true;
    bool ending_ = false;
    std::thread thread_;  // last: it starts serving once the rest is there
};

DecodeThread& Decoding() {
    static DecodeThread thread;
    return thread;
}

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }  // busy, but "ende" still works
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Runs the event loop until the decode has finished, or until the program begins to end: "ende", the
// close box and a signal make the application leave every event loop, this one included (and one
// entered after that returns at once). False in the second case. `decoded` is set by the decode before
// it asks the loop to quit, so that the loop's end says which of the two it was.
bool AnswerUntilDecoded(QEventLoop& waiting, const std::atomic<bool>& decoded) {
    const BusyCursor busy;
    waiting.exec();
    return decoded.load();
}

}  // namespace

std::optional<QImage> LoadPreviewAnswering(const QString& fileName, const QWidget* wayOut) {
    // Handing a small bitmap to the thread and back would cost more than decoding it.
    if (preview::LoadsQuickly(QFile::encodeName(fileName).toStdString())) {
        try {
            return LoadPreviewImage(fileName);
        } catch (const decoders::DecodeStopped&) {
            return std::nullopt;  // a signal came
        }
    }
    HeldInput held(wayOut);
    QEventLoop waiting;
    QImage picture;
    std::exception_ptr failure;
    std::atomic<bool> decoded{false};
    DecodeThread& decoding = Decoding();
    decoding.Start([&] {
        try {
            picture = LoadPreviewImage(fileName);
        } catch (...) {
            failure = std::current_exception();
        }
        decoded.store(true);
        // Ends the wait below if it has begun by then; queued, it is dropped with the loop otherwise.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (!decoding.WaitFinished(QuickDecode)) {
        if (!AnswerUntilDecoded(waiting, decoded)) decoders::RequestDecodeStop();
        decoding.WaitFinished();
    }
    // A signal sets the flag itself, at once, before its event reaches the loop.
    if (decoders::DecodeStopRequested()) {
        held.Discard();
        return std::nullopt;
    }
    if (failure) {
        // The error box comes next and blocks the window, as it would have blocked the input waiting
        // in the queue: none of it acts behind the box.
        held.Discard();
        std::rethrow_exception(failure);
    }
    return picture;
}

}  // namespace platform
