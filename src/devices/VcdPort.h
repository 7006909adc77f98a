#pragma once
// The port lines as a Value Change Dump (VCD), for a waveform viewer (GTKWave, PulseView) or a protocol
// decoder: one one-bit signal per data line, named after its role toward the display (SCLK, SDIN, DC,
// SCE, RES, and D5 to D7, which drive nothing of the controller's).
//
// Write number n (from 0) takes effect at n microseconds, about what one port write takes on a PC's
// ISA bus: the dump shows the order and the rough pace of the writes, not their real times. The first
// write gives the values at time 0 ($dumpvars); each later one its time and the lines it changed, none
// for a write that repeats the lines. Each Flush ends the dump with the time at which the next write
// would come, so that the last value lasts its microsecond and the file is complete at every flush, the
// last one at exit included. As every write has its time, the dump is the same however often it was
// flushed: `lcdtool vcd` makes the same file from the trace, which knows nothing of flushes.
//
// The file is opened, buffered and written like a trace file (TraceFile.h): one that stops taking
// bytes keeps a gap-free start of the dump in whole lines, one line on stderr says so, and
// KeptEveryByte() is false.

#include <cstdint>
#include <string>

#include "devices/PortIo.h"
#include "devices/TraceFile.h"
#include "devices/TraceFileOpen.h"

namespace devices {

class VcdPort final : public PortDevice {
public:
    static constexpr const char* FileKind = "VCD file";

    // Writes the header, on a file opened with TraceFileOpen.h as FileKind.
    explicit VcdPort(TraceFileOpening opened);
    // Opens the file alone and writes the header. Throws std::runtime_error, naming the file and the
    // reason, when it cannot be created.
    explicit VcdPort(const std::string& path);
    ~VcdPort() override { Flush(); }
    VcdPort(const VcdPort&) = delete;
    VcdPort& operator=(const VcdPort&) = delete;

    void Write(std::uint8_t value) override;
    void Flush() override;
    bool KeptEveryByte() const override { return !file_.Lost(); }

private:
    void Mark(unsigned long long time);

    TraceFile file_;
    unsigned long long writes_ = 0;
    unsigned long long marked_ = 0;  // the last time written out, valid once writes_ > 0
    std::uint8_t lines_ = 0;
};

}  // namespace devices
