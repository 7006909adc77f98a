#include "devices/TraceFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include "runtime/EscapedForMessage.h"
#include "runtime/ProgramName.h"

namespace devices {

TraceFile::TraceFile(TraceFileOpening opened, const char* contents, Unit unit)
    : path_(opened.Path()), kind_(opened.Kind()), contents_(contents), unit_(unit), fd_(opened.TakeDescriptor()) {
    std::signal(SIGPIPE, SIG_IGN);
    buffer_.reserve(BufferSize);
}

TraceFile::TraceFile(const std::string& path, const char* kind, const char* contents, Unit unit)
    : TraceFile(OpenTraceFile(path, kind), contents, unit) {}

TraceFile::~TraceFile() {
    Flush();
    close(fd_);
}

std::size_t TraceFile::WholePart(const std::uint8_t* bytes, std::size_t size) const {
    if (unit_ == Unit::Byte) return size;
    const auto lastLine = std::find(std::make_reverse_iterator(bytes + size), std::make_reverse_iterator(bytes), '\n');
    return static_cast<std::size_t>(lastLine.base() - bytes);
}

void TraceFile::Flush() {
    std::size_t done = 0;
    while (!lost_ && done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n > 0) {
            // A write that takes a part is no fault; the rest goes with the next one.
            if (const std::size_t whole = WholePart(buffer_.data() + done, static_cast<std::size_t>(n)); whole > 0) {
                whole_ = written_ + whole;
            }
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
    // Only a regular file can be cut back; the rest of a line already in a pipe stays there.
    if (whole_ < written_ && ftruncate(fd_, static_cast<off_t>(whole_)) == 0) written_ = whole_;
    // The display does not depend on the file, so this is no error of the action that wrote it.
    std::cerr << runtime::ProgramName() << ": " << kind_ << ' ' << runtime::EscapedForMessage(path_) << ": " << reason << "; the " << contents_
              << " is incomplete, only its first " << written_ << " bytes were written\n";
}

}  // namespace devices
