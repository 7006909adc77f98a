#pragma once
// The file behind a trace device (TracePort, VcdPort): opened with TraceFileOpen.h, bytes buffered and
// written out on Flush, when the buffer is full, and when it goes away.
//
// A write the file refuses (no space, an I/O error, a FIFO whose reader has gone, a write that takes
// nothing) loses bytes. From then on nothing more is written, so that the file holds a gap-free start
// of what it was given; one line on stderr names the file, the reason and how many bytes it holds, and
// Lost() is true. A file of lines (a dump) is cut back to its last whole line, where it can be (a
// regular file): a line cut short would read as another value, a time "#1" where "#10807" was meant.
// Append and Flush never throw: the display does not depend on the file. A reader that goes away
// makes the write fail with EPIPE instead of ending the process by SIGPIPE: SIGPIPE is ignored for
// the whole process.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devices/TraceFileOpen.h"

namespace devices {

class TraceFile {
public:
    enum class Unit { Byte, Line };  // what the file is whole in

    // `contents` names what it holds in the loss line ("trace"); the file is named by its kind there.
    TraceFile(TraceFileOpening opened, const char* contents, Unit unit = Unit::Byte);
    // Opens the file alone (`kind`: "trace file"). Throws std::runtime_error, naming the file and the
    // reason, when it cannot be opened.
    TraceFile(const std::string& path, const char* kind, const char* contents, Unit unit = Unit::Byte);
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
    // How many of `size` bytes just written end with a whole unit (0: none ends there).
    std::size_t WholePart(const std::uint8_t* bytes, std::size_t size) const;

    std::string path_;
    const char* kind_;
    const char* contents_;
    Unit unit_;
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    unsigned long long written_ = 0;
    unsigned long long whole_ = 0;  // of the bytes written, those up to the end of the last whole unit
    bool lost_ = false;
};

}  // namespace devices
