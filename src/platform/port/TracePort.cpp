/*
 * Collects port bytes in memory and writes them to a file that is opened, and emptied, on
 * construction.
 */
#include "platform/port/TracePort.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace platform {

TracePort::TracePort(const std::string& path) : path_(path) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw std::runtime_error("cannot create trace file " + path + ": " + std::strerror(errno));
    }
    buffer_.reserve(BufferSize);
}

TracePort::~TracePort() {
    // The buffered rest must go out while the descriptor is still open.
    Flush();
    close(fd_);
}

void TracePort::Flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A trace that cannot be written is not the display's fault; say so once per flush.
            std::cerr << "Project1: trace file " << path_ << ": " << std::strerror(errno) << '\n';
            break;
        }
        // A write may take only a part: if 4096 of 65536 bytes were taken, the next round offers
        // the remaining 61440 from offset 4096.
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

}  // namespace platform
