#include "platform/port/LostBytesExit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/port/PortIo.h"
#include "platform/runtime/ExitChain.h"

namespace platform {
namespace {

void ExitFailedIfBytesLost() {
    // They write the port last. Should their chain have been set up after this hook, it would run
    // after it; run it now instead (it runs only once).
    RunExitProcedures();
    FlushPorts();
    if (PortsKeptEveryByte()) return;
    // The only way to change the status of a process that is already ending.
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

void FailExitWhenPortBytesLost() { std::atexit(ExitFailedIfBytesLost); }

}  // namespace platform
