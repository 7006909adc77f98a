#include "devices/PpdevPort.h"
#include "devices/PortAdvice.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

#include "devices/InterruptAfter.h"
#include "devices/PrivilegedInstruction.h"
#include "runtime/EscapedForMessage.h"
#include "runtime/ProgramName.h"

namespace devices {

PpdevPort::PpdevPort(std::string path) : path_(std::move(path)) {}

PpdevPort::~PpdevPort() { Release(); }

void PpdevPort::Release() {
    if (fd_ < 0) return;
    // Closing releases a claimed port. PPRELEASE would first wait for ppdev's one lock of all its ioctls,
    // which another program holds for as long as its own claim of the port sleeps.
    close(fd_);
    fd_ = -1;
}

namespace {

const char* StepName(PortRefusal::Step step) {
    switch (step) {
        case PortRefusal::Step::Open: return "open";
        case PortRefusal::Step::Claim: return "claim (PPCLAIM)";
        case PortRefusal::Step::Write: return "write (PPWDATA)";
        case PortRefusal::Step::DirectAccess: return "ioperm";
    }
    return "";
}

}  // namespace

void PpdevPort::Fail(PortRefusal::Step step, int error) {
    PortRefusal refusal;
    refusal.step = step;
    refusal.error = error;
    Fail(refusal, std::strerror(error), PpdevHint(error));
}

void PpdevPort::Fail(PortRefusal refusal, const std::string& reason, const std::string& hint) {
    // Closing also takes a claim that timed out off the kernel's waiting list.
    Release();
    // The same words on stderr and in the error box's details: a user who started the program from
    // the desktop's menu never sees stderr.
    refusal.device = runtime::EscapedForMessage(path_);
    std::string details = refusal.device + ": " + StepName(refusal.step) + ": " + reason;
    if (!hint.empty()) details += " (" + hint + ")";
    std::cerr << runtime::ProgramName() << ": " << details << '\n';
    throw PrivilegedInstruction(details, {std::move(refusal)});
}

void PpdevPort::Open() {
    fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) Fail(PortRefusal::Step::Open, errno);
}

void PpdevPort::Claim() {
    constexpr PortRefusal::Step step = PortRefusal::Step::Claim;
    int error = 0;
    try {
        const InterruptAfter limit(ClaimTimeLimitMilliseconds);
        while (ioctl(fd_, PPCLAIM) != 0) {
            error = errno;
            if (error != EINTR || limit.Expired()) break;
            // Interrupted early. Never claim again on this descriptor: the kernel would queue its device
            // for the port a second time, and free it with the descriptor while still queued, which
            // wrecks the port's waiting list. The rest of the wait goes on with a fresh descriptor.
            Release();
            Open();
            error = 0;
        }
    } catch (const std::system_error& failure) {
        const std::string reason = std::string("cannot limit the wait: ") + failure.what();
        Fail(PortRefusal{.step = step, .cause = PortRefusal::Cause::Other, .englishReason = reason}, reason, "");
    }
    if (error == EINTR) {
        Fail(PortRefusal{.step = step, .cause = PortRefusal::Cause::HeldByAnother,
                         .waitedMilliseconds = ClaimTimeLimitMilliseconds},
             "still held by another program after " + std::to_string(ClaimTimeLimitMilliseconds) + " ms",
             "end the program that uses the port, then try again");
    }
    if (error != 0) Fail(step, error);
}

void PpdevPort::Acquire() {
    // Open only while claimed: every failure closes the descriptor again.
    if (fd_ >= 0) return;
    Open();
    Claim();
}

void PpdevPort::Write(std::uint8_t value) {
    Acquire();
    if (ioctl(fd_, PPWDATA, &value) != 0) Fail(PortRefusal::Step::Write, errno);
}

std::string PpdevHint(int error) {
    switch (error) {
        case ENOENT: return std::string("no parallel port or ppdev not loaded: ") + LoadPortDrivers;
        case EACCES:
        case EPERM: return std::string("no access: ") + JoinPortGroup;
        case EBUSY:
        case ENXIO: return std::string("another driver holds the port, usually the printer driver: ") + UnloadPrinterDriver;
        case ENOTTY:
        case EINVAL: return "not a ppdev parallel port node";
        default: return {};
    }
}

}  // namespace devices
