#pragma once
// SIGTERM, SIGINT and SIGHUP as an end of serving: each makes a descriptor readable, which the server's
// wait includes, so that a signal between two waits is not lost. SIGPIPE is ignored meanwhile: a client
// gone away is seen by its socket. The previous actions come back on destruction.

#include <signal.h>

namespace server {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    int Descriptor() const;
    // The signal that came, 0 for none.
    int Received() const;
};

}  // namespace server
