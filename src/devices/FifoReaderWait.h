#pragma once
// The wait for the reader of a FIFO that a trace device is to write to.
//
// Opening a FIFO for writing blocks until a program opens it for reading, which would keep the start
// waiting silently, before any window. Instead the wait is announced on stderr, naming the file by its
// kind ("trace file", "VCD file"), and goes on until a reader comes; SIGTERM, SIGINT or SIGHUP during
// it end the process at once with exit status 2 and a line on stderr (nothing has been written then,
// and no exit procedure is installed yet). The signals' previous actions are put back when the wait is
// over.

#include <string>

namespace devices {

// The descriptor, opened for blocking writes, close-on-exec; -1 with errno set when the open fails.
int WaitForFifoReader(const std::string& path, const char* kind);

}  // namespace devices
