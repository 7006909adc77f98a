/*
 * Pairs a deque with a non-blocking pipe under one mutex: a push adds an entry and a byte, a pop
 * takes one of each, so polling the read end tells whether the deque holds anything. Push blocks
 * on the condition variable while the deque is full, until TryPop makes room or Close ends the
 * wait. Closing stops pushes only: entries already queued can still be popped.
 */
#include "lcdtool/play/FrameQueue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lcdtool {

FrameQueue::FrameQueue(std::size_t capacity) : capacity_(capacity) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error(std::string("no pipe for the frames: ") + std::strerror(errno));
    readable_ = ends[0];
    writable_ = ends[1];
    for (const int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
}

FrameQueue::~FrameQueue() {
    ::close(readable_);
    ::close(writable_);
}

bool FrameQueue::Push(PlayEntry entry) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return closed_ || entries_.size() < capacity_; });
    if (closed_) return false;
    entries_.push_back(std::move(entry));
    // A pipe holds far more bytes than the queue entries, so the write never waits nor fails for room.
    const char byte = 0;
    // Written with the lock still held, so TryPop cannot take the entry before its byte is in the
    // pipe.
    while (::write(writable_, &byte, 1) < 0 && errno == EINTR) {
    }
    return true;
}

void FrameQueue::Close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    room_.notify_all();
}

bool FrameQueue::Closed() const {
    const std::lock_guard lock(mutex_);
    return closed_;
}

std::optional<PlayEntry> FrameQueue::TryPop() {
    std::optional<PlayEntry> entry;
    {
        const std::lock_guard lock(mutex_);
        if (entries_.empty()) return std::nullopt;
        entry = std::move(entries_.front());
        entries_.pop_front();
        char byte;
        while (::read(readable_, &byte, 1) < 0 && errno == EINTR) {
        }
    }
    room_.notify_one();
    return entry;
}

bool FrameQueue::FrameWaits() const {
    const std::lock_guard lock(mutex_);
    return !entries_.empty() && entries_.front().kind == PlayEntry::Kind::Frame;
}

}  // namespace lcdtool
