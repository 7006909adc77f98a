#pragma once
// Every port write appended to a file as one raw byte, in order, nothing else.
//
// The file is truncated when the device is made. Bytes are buffered and written out on Flush (after
// every handler), when the buffer is full, and when the device goes away, which is after the exit
// procedures have run.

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
        buffer_.push_back(value);
        if (buffer_.size() >= BufferSize) Flush();
    }
    void Flush() override;

private:
    static constexpr std::size_t BufferSize = 1 << 16;

    std::string path_;
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace platform
