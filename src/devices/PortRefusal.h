#pragma once
// Why a device could not reach the port, as data beside the English line that stderr and lcdtool show:
// the window words it in its own language from these.

#include <string>

namespace devices {

struct PortRefusal {
    // The step that failed.
    enum class Step { Open, Claim, Write, DirectAccess };
    // What stood in the way: an errno from the kernel, the claim still held by another program when the
    // wait ran out, or something else that only the English line says.
    enum class Cause { SystemError, HeldByAnother, Other };

    // The device as the English line names it: the ppdev node ("/dev/parport0") or "io:0x378",
    // escaped for a message.
    std::string device = {};
    Step step = Step::Open;
    Cause cause = Cause::SystemError;
    // SystemError: the errno.
    int error = 0;
    // HeldByAnother: how long the claim waited.
    unsigned waitedMilliseconds = 0;
    // DirectAccess: the kernel's lockdown in force (empty when unknown) and the port's own ppdev node.
    std::string lockdown = {};
    std::string ppdevNode = {};
    // The English line's reason, for a cause that only it words.
    std::string englishReason = {};
};

}  // namespace devices
