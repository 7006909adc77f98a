#pragma once
// The server's listening socket: non-blocking, closed on exec, the address reusable at once after a
// restart.

#include <cstdint>

#include "server/net/ListenAddress.h"

namespace server {

class Listener {
public:
    // Throws std::runtime_error naming the address and the system's reason.
    explicit Listener(const ListenAddress& address);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int Descriptor() const { return descriptor_; }
    // The port it listens on (the one asked for, or the system's choice for port 0).
    std::uint16_t Port() const;
    // A new connection's descriptor, non-blocking; -1 when none is waiting.
    int Accept();

private:
    int descriptor_;
};

}  // namespace server
