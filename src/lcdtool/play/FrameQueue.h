#pragma once
// The frames that lcdtool play has converted ahead of the one on the display, between the thread that
// decodes and the one that sends: bounded, so that a long animation costs no more memory than a few
// frames, and with a descriptor that is readable while an entry waits, so that the sender waits for a
// frame and for a stop signal in one poll.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "display/LcdFrame.h"

namespace lcdtool {

struct PlayEntry {
    enum class Kind {
        Frame,  // `frame` for `delayMs`
        Error,  // a file that could not be played, `error` saying why; the play goes on
        End,    // the last entry
    } kind = Kind::End;
    LcdFrame frame{};
    int delayMs = 0;
    std::string error;
};

class FrameQueue {
public:
    explicit FrameQueue(std::size_t capacity);
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Waits while the queue is full; false once it is closed (the entry is then dropped).
    bool Push(PlayEntry entry);
    // The sender has gone: a waiting Push returns, and every one after it.
    void Close();
    bool Closed() const;

    // Readable while an entry waits.
    int Descriptor() const { return readable_; }
    // The first entry, if one waits.
    std::optional<PlayEntry> TryPop();
    // Whether the first entry waiting is a frame.
    bool FrameWaits() const;

private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<PlayEntry> entries_;
    bool closed_ = false;
    int readable_ = -1;  // a pipe holding one byte an entry
    int writable_ = -1;
};

}  // namespace lcdtool
