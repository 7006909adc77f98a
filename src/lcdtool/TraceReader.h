#pragma once
// A trace file (one raw byte per port write, as LCD_PORT=trace:FILE writes it) read in pieces of 64 KiB,
// so that a trace of any size takes the same memory. Only a regular file is a trace: a name may stand
// for a FIFO, a device such as /dev/zero or a folder, directly or through a symbolic link, and reading
// one of those would wait for a writer that never comes, never end, or fail. Opening never waits, and
// the kind is judged on the opened file itself.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lcdtool {

class TraceReader {
public:
    // Throws std::runtime_error with one line naming the file and the reason ("not a regular file")
    // when it cannot be read as a trace.
    explicit TraceReader(const std::string& path);
    ~TraceReader();
    TraceReader(const TraceReader&) = delete;
    TraceReader& operator=(const TraceReader&) = delete;

    // The next bytes of the trace, empty at its end; valid until the next call. Throws
    // std::runtime_error, naming the file, when a read fails.
    std::span<const std::uint8_t> Next();

private:
    std::string path_;
    int descriptor_ = -1;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace lcdtool
