#pragma once
// Stand-in for the run time's chain of exit procedures.
//
// `ExitProc()` is the procedure the run time calls when the process ends. A module that wants to run
// at exit remembers the current one, installs its own, and puts the remembered one back when it runs,
// so that the rest of the chain still runs after it. At process end the run time takes the current
// procedure, clears the slot and calls it, until the slot stays empty.

namespace runtime {

using ExitProcedure = void (*)();

// The slot of the current exit procedure (nullptr: none). The chain runs once, at process end,
// from the first time the slot is touched on. If the run time cannot take the chain then, the process
// ends at once with status 2 and a line on stderr: a program whose exit procedures cannot run must not
// start.
ExitProcedure& ExitProc();

// Runs the chain now. The process end calls it; it is idempotent, so a later call does nothing.
void RunExitProcedures();

}  // namespace runtime
