#pragma once
// Every port write appended to a file as one raw byte, in order, nothing else.
//
// The file is truncated when it is opened (a FIFO without a reader: see TraceFileOpen.h). Bytes
// are written out on Flush (after every handler), when the buffer is full, and when the device goes
// away, which is after the exit procedures have run. A file that stops taking bytes keeps a gap-free
// start of the trace, and KeptEveryByte() is false (TraceFile.h).

#include <cstdint>
#include <string>
#include <utility>

#include "devices/PortIo.h"
#include "devices/TraceFile.h"
#include "devices/TraceFileOpen.h"

namespace devices {

class TracePort final : public PortDevice {
public:
    static constexpr const char* FileKind = "trace file";

    // On a file opened with TraceFileOpen.h as FileKind.
    explicit TracePort(TraceFileOpening opened) : file_(std::move(opened), "trace") {}
    // Opens the file alone. Throws std::runtime_error, naming the file and the reason, when it cannot be
    // created.
    explicit TracePort(const std::string& path) : file_(path, FileKind, "trace") {}

    void Write(std::uint8_t value) override { file_.Append(value); }
    void Flush() override { file_.Flush(); }
    bool KeptEveryByte() const override { return !file_.Lost(); }

private:
    TraceFile file_;
};

}  // namespace devices
