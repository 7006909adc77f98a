#pragma once
// The display server's one thread: the clients' connections and the display's tick, 8 times a second,
// in one wait. Nothing in it blocks: a slow or silent client costs the others nothing, and a flood from
// one is read in turns (Connection.h).

#include <cstdint>
#include <string>

#include "server/net/Connection.h"
#include "server/net/Listener.h"
#include "server/net/StopSignals.h"

namespace server {

// Where the service sends its lines.
class Outbox {
public:
    virtual ~Outbox() = default;
    virtual void Send(std::uint64_t client, const std::string& line) = 0;
    // Closes the connection once what is queued for it has gone.
    virtual void Close(std::uint64_t client) = 0;
};

// What the loop serves: the protocol and the display behind it.
class Service {
public:
    virtual ~Service() = default;
    // May refuse the client by closing it.
    virtual void Connected(std::uint64_t client, Outbox& out) = 0;
    virtual void Received(std::uint64_t client, const ReceivedLine& line, Outbox& out) = 0;
    virtual void Disconnected(std::uint64_t client) = 0;
    // Once a tick: draws and sends the display, and tells clients what it shows.
    virtual void Tick(Outbox& out) = 0;
};

struct ServeLimits {
    std::size_t clients = 128;
};

// Serves until a stop signal; returns that signal's number.
int Serve(Listener& listener, Service& service, const StopSignals& stops, const ServeLimits& limits = {});

}  // namespace server
