#pragma once
// One client's connection: what it sent, cut into lines, and what waits to go to it. Both sides are
// bounded, so that no client can make the server hold more than a few hundred kilobytes for it: a line
// longer than MaxLineBytes is answered as too long and dropped to its end; a client whose replies back
// up past MaxBacklogBytes (it sends and does not read) is cut off, and the others never wait for it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace server {

inline constexpr std::size_t MaxLineBytes = 8192;
inline constexpr std::size_t MaxBacklogBytes = 256 * 1024;
// What one wake-up reads from a client at most, so that a flood from one is served in turns with the
// others and with the display's tick.
inline constexpr std::size_t ReadBytesPerTurn = 64 * 1024;

struct ReceivedLine {
    std::string text;       // without its LF
    bool tooLong = false;   // cut: text holds its beginning only
};

class Connection {
public:
    Connection(int descriptor, std::uint64_t id);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Descriptor() const { return descriptor_; }
    std::uint64_t Id() const { return id_; }

    // Reads what has arrived, up to ReadBytesPerTurn; the complete lines it finished. At the end of the
    // stream the connection closes once its replies have gone; on an error at once (Broken()).
    std::vector<ReceivedLine> Receive();
    // Queues `line` and its LF; false (and Closed()) when the backlog would pass its limit.
    bool Queue(const std::string& line);
    // Writes what it can without waiting.
    void Send();
    bool Pending() const { return sent_ < outbox_.size(); }
    // Whether more may come from the client: not after the end of its stream, which a wait would
    // report as readable at once, again and again, while replies still wait to go.
    bool Reading() const { return !closing_ && !closed_; }

    // Closes after the queued lines are out (bye).
    void CloseWhenSent() { closing_ = asked_ = true; }
    bool CloseAsked() const { return asked_; }
    bool Closed() const { return closed_ || (closing_ && !Pending()); }
    bool Broken() const { return closed_; }
    bool CutOff() const { return cutOff_; }

private:
    int descriptor_;
    std::uint64_t id_;
    std::string inbox_;      // the line begun, at most MaxLineBytes
    bool dropping_ = false;  // inside a line too long, up to its LF
    std::string outbox_;
    std::size_t sent_ = 0;
    bool closing_ = false;
    bool asked_ = false;     // by the service (bye), not by the client's end of the stream
    bool closed_ = false;
    bool cutOff_ = false;
};

}  // namespace server
