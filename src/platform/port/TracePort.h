#pragma once
// Every port write appended to a file as one raw byte, in order, nothing else.
//
// The file is truncated when the device is made (a FIFO without a reader: see TraceFileOpen.h). Bytes
// are buffered and written out on Flush (after every handler), when the buffer is full, and when the
// device goes away, which is after the exit procedures have run.
//
// A write the file refuses (no space, an I/O error, a FIFO whose reader has gone, a write that takes
// nothing) loses bytes. From then on nothing more is written, so that the file holds a gap-free start
// of the trace; one line on stderr names the file, the reason and how many bytes it holds, and
// KeptEveryByte() is false. The display path does not notice: Write and Flush never throw. A reader
// that goes away makes the write fail with EPIPE instead of ending the process by SIGPIPE: the device
// ignores SIGPIPE for the whole process.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/port/PortIo.h"

namespace platform {

class TracePort final : public PortDevice {
public:
    // Throws std::runtime_error, naming the file and the reason, when it cannot be created.
    explicit TracePort(const std::string& path);
    ~TracePort() override;
    TracePort(const TracePort&) = delete;
    TracePort& operator=(const TracePort&) = delete;

    void Write(std::uint8_t value) override {
        if (lost_) return;
        buffer_.push_back(value);
        if (buffer_.size() >= BufferSize) Flush();
    }
    void Flush() override;
    bool KeptEveryByte() const override { return !lost_; }

private:
    static constexpr std::size_t BufferSize = 1 << 16;

    void Lose(const char* reason);

    std::string path_;
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    unsigned long long written_ = 0;
    bool lost_ = false;
};

}  // namespace platform
