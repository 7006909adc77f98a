#pragma once
// The name that begins every line the platform writes to stderr ("Project1: /dev/parport0: open: ..."),
// so that a user who runs several of the system's programs in one script can tell whose line it is.

namespace runtime {

// "Project1" unless the program set another name at start.
const char* ProgramName();

// `name` must outlive every use (a string literal). Set once in main, before any device is made.
void SetProgramName(const char* name);

}  // namespace runtime
