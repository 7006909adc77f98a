#include "devices/LostBytesExit.h"

#include <cstdio>
#include <cstdlib>

#include "devices/PortIo.h"
#include "runtime/ExitChain.h"

namespace devices {
namespace {

void ExitFailedIfBytesLost() {
    // They write the port last. Should their chain have been set up after this hook, it would run
    // after it; run it now instead (it runs only once).
    runtime::RunExitProcedures();
    FlushPorts();
    if (PortsKeptEveryByte()) return;
    // The only way to change the status of a process that is already ending.
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

void FailExitWhenPortBytesLost() { std::atexit(ExitFailedIfBytesLost); }

}  // namespace devices
