#include "runtime/ExitChain.h"

#include <cstdio>
#include <cstdlib>

namespace runtime {
namespace {

struct Chain {
    ExitProcedure current = nullptr;
    Chain() {
        // Without the registration no exit procedure would ever run, and the port would keep its last
        // state when the program ends. The chain is first touched by the start-up, before anything has
        // been written to the port: ending there loses nothing.
        if (std::atexit(RunExitProcedures) != 0) {
            std::fputs("Project1: the exit procedures cannot be registered (atexit failed); not starting\n",
                       stderr);
            std::_Exit(2);
        }
    }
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
        slot = nullptr;
        procedure();
    }
}

}  // namespace runtime
