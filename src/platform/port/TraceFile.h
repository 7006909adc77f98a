#pragma once
// The file behind a trace device (TracePort, VcdPort): opened with OpenTraceFile, bytes buffered and
// written out on Flush, when the buffer is full, and when it goes away.
//
// A write the file refuses (no space, an I/O error, a FIFO whose reader has gone, a write that takes
// nothing) loses bytes. From then on nothing more is written, so that the file holds a gap-free start
// of what it was given; one line on stderr names the file, the reason and how many bytes it holds, and
// Lost() is true. Append and Flush never throw: the display does not depend on the file. A reader that
// goes away makes the write fail with EPIPE instead of ending the process by SIGPIPE: SIGPIPE is
// ignored for the whole process.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TraceFile {
public:
    // `kind` names the file in the loss line ("trace file"), `contents` what it holds ("trace").
    // Throws std::runtime_error, naming the file and the reason, when it cannot be opened.
    TraceFile(const std::string& path, const char* kind, const char* contents);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    void Append(std::uint8_t byte) {
        if (lost_) return;
        buffer_.push_back(byte);
        if (buffer_.size() >= BufferSize) Flush();
    }
    void Append(std::string_view text) {
        if (lost_) return;
        buffer_.insert(buffer_.end(), text.begin(), text.end());
        if (buffer_.size() >= BufferSize) Flush();
    }
    void Flush();
    bool Lost() const { return lost_; }

private:
    static constexpr std::size_t BufferSize = 1 << 16;

    void Lose(const char* reason);

    std::string path_;
    const char* kind_;
    const char* contents_;
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    unsigned long long written_ = 0;
    bool lost_ = false;
};

}  // namespace platform
