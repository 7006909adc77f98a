#include "platform/port/TraceFile.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include "platform/port/EscapedForMessage.h"
#include "platform/port/TraceFileOpen.h"
#include "platform/runtime/ProgramName.h"

namespace platform {

TraceFile::TraceFile(const std::string& path, const char* kind, const char* contents)
    : path_(path), kind_(kind), contents_(contents), fd_(OpenTraceFile(path)) {
    std::signal(SIGPIPE, SIG_IGN);
    buffer_.reserve(BufferSize);
}

TraceFile::~TraceFile() {
    Flush();
    close(fd_);
}

void TraceFile::Flush() {
    std::size_t done = 0;
    while (!lost_ && done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n > 0) {
            // A write that takes a part is no fault; the rest goes with the next one.
            done += static_cast<std::size_t>(n);
            written_ += static_cast<unsigned long long>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            Lose(n < 0 ? std::strerror(errno) : "a write took no byte");
        }
    }
    buffer_.clear();
}

void TraceFile::Lose(const char* reason) {
    lost_ = true;
    // The display does not depend on the file, so this is no error of the action that wrote it.
    std::cerr << ProgramName() << ": " << kind_ << ' ' << EscapedForMessage(path_) << ": " << reason << "; the " << contents_
              << " is incomplete, only its first " << written_ << " bytes were written\n";
}

}  // namespace platform
