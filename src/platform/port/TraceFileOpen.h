#pragma once
// Opens the file a trace device writes to: created or truncated, for blocking writes.
//
// A FIFO that nobody reads yet would keep the open waiting, silently and before any window. Instead the
// wait is announced on stderr, naming the FIFO, and goes on until a reader comes; SIGTERM, SIGINT or
// SIGHUP during it end the process at once with exit status 2 and a line on stderr (nothing has been
// written then, and no exit procedure is installed yet). The signals' previous actions are put back
// when the wait is over.

#include <string>

namespace platform {

// The descriptor, close-on-exec. Throws std::runtime_error, naming the file and the reason, when it
// cannot be opened.
int OpenTraceFile(const std::string& path);

}  // namespace platform
