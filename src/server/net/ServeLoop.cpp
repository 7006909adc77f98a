/*
 * Runs the server on one thread. Each pass of Serve ticks the service when due, sends what is
 * queued, sweeps out closed connections, then waits in poll for a stop signal, a new client or a
 * client's bytes. The service answers through Connections, which only queues lines or marks a
 * connection to close; the next pass does the sending and the removal, so no connection is
 * destroyed while its lines are being handled.
 */
#include "server/net/ServeLoop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "server/model/Screens.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Tick = std::chrono::microseconds(1000000 / TicksPerSecond);

class Connections final : public Outbox {
public:
    // A client already gone is no error: the line is dropped.
    void Send(std::uint64_t client, const std::string& line) override {
        const auto found = open_.find(client);
        if (found != open_.end()) found->second->Queue(line);
    }
    void Close(std::uint64_t client) override {
        const auto found = open_.find(client);
        if (found != open_.end()) found->second->CloseWhenSent();
    }

    // Owns the connections, so erasing an entry destroys its Connection.
    std::map<std::uint64_t, std::unique_ptr<Connection>> open_;
};

// Milliseconds to wait for `deadline`, rounded up so that the wait never ends before it.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A deadline already passed gives 0, as poll would take a negative time as a wait without end.
    return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

// Needs a non-blocking descriptor: the loop ends when read finds the pipe empty, where a blocking
// one would hang.
void Drain(int descriptor) {
    char bytes[64];
    while (::read(descriptor, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

int Serve(Listener& listener, Service& service, const StopSignals& stops, const ServeLimits& limits) {
    Connections connections;
    // Counts up and is never reused, so a late Send to a departed client cannot reach a newer one.
    std::uint64_t nextId = 1;
    Clock::time_point nextTick = Clock::now();
    std::vector<pollfd> waits;
    std::vector<std::uint64_t> order;  // the client of each wait after the first two

    while (stops.Received() == 0) {
        if (Clock::now() >= nextTick) {
            service.Tick(connections);
            nextTick += Tick;
            // Behind by more than a tick (a slow port, a stopped process): the ticks missed are dropped,
            // not run in a burst.
            if (Clock::now() > nextTick + Tick) nextTick = Clock::now() + Tick;
        }
        for (auto& [id, connection] : connections.open_) connection->Send();

        // Gone, cut off, or closed after bye: their screens go with them.
        for (auto it = connections.open_.begin(); it != connections.open_.end();) {
            if (it->second->Closed()) {
                // Told before the erase, while the id still has its entry.
                service.Disconnected(it->first);
                it = connections.open_.erase(it);
            } else {
                ++it;
            }
        }

        waits.assign({{stops.Descriptor(), POLLIN, 0}, {listener.Descriptor(), POLLIN, 0}});
        order.clear();
        for (const auto& [id, connection] : connections.open_) {
            // POLLOUT is asked for only with something left to send; an idle socket is nearly
            // always writable and would end each wait at once.
            const int events = (connection->Reading() ? POLLIN : 0) | (connection->Pending() ? POLLOUT : 0);
            waits.push_back({connection->Descriptor(), static_cast<short>(events), 0});
            order.push_back(id);
        }
        if (::poll(waits.data(), waits.size(), MillisecondsUntil(nextTick)) < 0) continue;  // EINTR
        if ((waits[0].revents & POLLIN) != 0) Drain(stops.Descriptor());

        if ((waits[1].revents & POLLIN) != 0) {
            for (int accepted = listener.Accept(); accepted >= 0; accepted = listener.Accept()) {
                const std::uint64_t id = nextId++;
                auto connection = std::make_unique<Connection>(accepted, id);
                // Checked before the newcomer is added, so with a limit of 128 the 129th is told
                // so and dropped, and the service never hears of it.
                if (connections.open_.size() >= limits.clients) {
                    connection->Queue("huh? Too many clients");
                    connection->Send();
                    continue;  // closed as it goes
                }
                connections.open_.emplace(id, std::move(connection));
                // Called after the emplace, so that the service can already answer or close this
                // client through the outbox.
                service.Connected(id, connections);
            }
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The first two waits are the stop pipe and the listener, so order[0] belongs to
            // waits[2].
            const short events = waits[i + 2].revents;
            if (events == 0) continue;
            const auto found = connections.open_.find(order[i]);
            if (found == connections.open_.end()) continue;
            Connection& connection = *found->second;
            if ((events & (POLLIN | POLLHUP | POLLERR)) != 0 && connection.Reading()) {
                for (const ReceivedLine& line : connection.Receive()) {
                    // Cut off, or after bye: what else it sent is not read.
                    if (connection.Broken() || connection.CloseAsked()) break;
                    service.Received(connection.Id(), line, connections);
                }
            }
        }
    }
    // Gives those still connected their Disconnected too, so each Connected is matched by one.
    for (const auto& [id, connection] : connections.open_) service.Disconnected(id);
    return stops.Received();
}

}  // namespace server
