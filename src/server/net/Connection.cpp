/*
 * Cuts the bytes of a socket into lines and drains queued replies back to it. Receive carries an
 * unfinished line in inbox_ from one call to the next, while Queue appends to outbox_ and Send
 * advances sent_ through it. The end of the client's stream sets closing_, which still lets queued
 * replies out; a socket error or an overfull backlog sets closed_, which stops both directions.
 * The descriptor must be non-blocking, since neither recv nor send is told not to wait.
 */
#include "server/net/Connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace server {

Connection::Connection(int descriptor, std::uint64_t id) : descriptor_(descriptor), id_(id) {}

// The connection owns the descriptor from construction on, so nobody else may close it.
Connection::~Connection() { ::close(descriptor_); }

std::vector<ReceivedLine> Connection::Receive() {
    std::vector<ReceivedLine> lines;
    std::array<char, 16384> chunk{};
    std::size_t total = 0;
    while (total < ReadBytesPerTurn && !closed_ && !closing_) {
        const ssize_t n = ::recv(descriptor_, chunk.data(), chunk.size(), 0);
        if (n == 0) {
            // The client has said all it will; what it is owed still goes to it.
            closing_ = true;
            break;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            closed_ = true;
            break;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        total += static_cast<std::size_t>(n);
        for (ssize_t i = 0; i < n; ++i) {
            const char c = chunk[static_cast<std::size_t>(i)];
            if (c == '\n') {
                // A line that was too long has been reported already, so its LF only ends the
                // dropping.
                if (!dropping_) lines.push_back({std::move(inbox_), false});
                dropping_ = false;
                inbox_.clear();
            } else if (dropping_) {
                continue;
            } else if (inbox_.size() == MaxLineBytes) {
                // Reached only by a byte beyond the limit: a line of exactly 8192 bytes followed
                // by its LF passes whole.
                lines.push_back({std::move(inbox_), true});
                inbox_.clear();
                dropping_ = true;
            } else {
                inbox_ += c;
            }
        }
        // A chunk not filled means the socket held no more just then, which spares a further recv.
        if (static_cast<std::size_t>(n) < chunk.size()) break;
    }
    return lines;
}

bool Connection::Queue(const std::string& line) {
    if (closed_) return false;
    // Only unsent bytes count, so what outbox_ still holds of sent text does not bring the limit
    // nearer.
    if (outbox_.size() - sent_ + line.size() + 1 > MaxBacklogBytes) {
        closed_ = true;
        cutOff_ = true;
        return false;
    }
    if (sent_ > 0 && sent_ == outbox_.size()) {
        outbox_.clear();
        sent_ = 0;
    }
    outbox_ += line;
    outbox_ += '\n';
    return true;
}

void Connection::Send() {
    while (Pending() && !closed_) {
        const ssize_t n = ::send(descriptor_, outbox_.data() + sent_, outbox_.size() - sent_, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) closed_ = true;
            return;
        }
        // The system may take only part of the text; the loop then goes on from the first unsent
        // byte.
        sent_ += static_cast<std::size_t>(n);
    }
    if (!Pending()) {
        outbox_.clear();
        sent_ = 0;
    }
}

}  // namespace server
