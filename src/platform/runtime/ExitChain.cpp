/*
 * Runs the installed exit procedures at process exit, registered through atexit on first use of
 * the chain.
 */
#include "platform/runtime/ExitChain.h"

#include <cstdlib>

namespace platform {
namespace {

struct Chain {
    ExitProcedure current = nullptr;
    Chain() { std::atexit(RunExitProcedures); }
};

Chain& TheChain() {
    static Chain chain;
    return chain;
}

}  // namespace

ExitProcedure& ExitProc() { return TheChain().current; }

void RunExitProcedures() {
    ExitProcedure& slot = ExitProc();
    while (ExitProcedure procedure = slot) {
        // Cleared before the call, so the procedure can install a successor for the next round.
        slot = nullptr;
        procedure();
    }
}

}  // namespace platform
