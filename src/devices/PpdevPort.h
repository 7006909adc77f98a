#pragma once
// The first parallel port's data register through Linux's ppdev driver (/dev/parportN).
//
// The device is opened and claimed on the first write; when that fails, or a write fails, the write
// raises PrivilegedInstruction, whose details say why, with the device path; a line on stderr says the
// same. The next write tries again from the start, so a port that becomes available later works
// without a restart.
//
// The kernel's claim sleeps for as long as another program holds the port, which would freeze the
// window. So the claim waits at most ClaimTimeLimitMilliseconds and then fails like a refused write;
// signals that arrive meanwhile are taken after the wait.

#include <string>

#include "devices/PortIo.h"
#include "devices/PortRefusal.h"

namespace devices {

inline constexpr unsigned ClaimTimeLimitMilliseconds = 1000;

class PpdevPort final : public PortDevice {
public:
    explicit PpdevPort(std::string path);
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    void Write(std::uint8_t value) override;

    // Opens and claims the port unless this device holds it already, and keeps it until Release, a
    // failure or the end; throws PrivilegedInstruction as Write does. For a device that writes the
    // port's registers by other means and needs the port to itself meanwhile.
    void Acquire();
    void Release();

private:
    void Open();
    void Claim();
    [[noreturn]] void Fail(PortRefusal::Step step, int error);
    // `refusal` says the same as data; its device is filled in here.
    [[noreturn]] void Fail(PortRefusal refusal, const std::string& reason, const std::string& hint);

    std::string path_;
    int fd_ = -1;
};

// What usually lies behind an errno of opening or claiming a ppdev node, and what helps; empty if
// nothing specific is known.
std::string PpdevHint(int error);

}  // namespace devices
