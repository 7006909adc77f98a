#pragma once
// The protocol core of the display server: every connected client's state and the answer to each line
// it sends, as LCDd 0.5.9 answers it (LCDproc's client protocol 0.3). Plain C++, no sockets: the socket
// layer splits the bytes it reads into lines at LF and hands each here, sends back the lines it gets
// (adding the LF), and sends the events queued for a client (listen, ignore) when it takes them; the
// renderer reads all clients' screens and tells which screen is shown.
//
// Not thread-safe: the socket layer and the renderer call it from one thread, or under one lock.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/model/Screens.h"
#include "server/protocol/ClientState.h"
#include "server/protocol/KeyReservations.h"

namespace server {

struct Answer {
    std::vector<std::string> lines;  // to send in this order, each without its LF; may be none
    bool close = false;              // "bye": close the connection (after sending lines, if any)
};

class Protocol {
public:
    // A new connection with an id never used before. False when MaxClients are connected already, or
    // for an id that is connected: the socket layer closes the connection then.
    bool Connect(std::uint64_t clientId);
    // The connection has gone: its screens, keys and menu go with it.
    void Disconnect(std::uint64_t clientId);

    // One line as the client sent it, without its LF. A CR ends a command as LCDd reads it, so a CR
    // before the LF is dropped and a CR inside the line separates two commands. An empty line has no
    // answer. For a client that is not connected: no lines, and close.
    Answer Handle(std::uint64_t clientId, std::string_view line);
    // For a line longer than MaxLineBytes, which the socket layer dropped up to its LF.
    Answer RefuseLongLine(std::uint64_t clientId);

    // Queues "listen SCREEN" or "ignore SCREEN" for the client: the renderer's word that it now shows,
    // or no longer shows, one of its screens. Queues nothing for a client that is not connected.
    void Listen(std::uint64_t clientId, std::string_view screenId);
    void Ignore(std::uint64_t clientId, std::string_view screenId);
    // Queues any line for the client (at most MaxQueuedEvents wait; past that the oldest is dropped).
    void SendEvent(std::uint64_t clientId, std::string line);
    // The queued lines, oldest first, and empties the queue.
    std::vector<std::string> TakeEvents(std::uint64_t clientId);

    // Every connected client, in the order they connected, with its screens in the order added.
    const std::vector<Client>& Clients() const { return clients_; }
    const Client* FindClient(std::uint64_t clientId) const;
    // For the renderer to count a screen's time-out down (Screen::timeoutTicks) and take it away when it
    // has run out, as LCDd does; nullptr / false for an unknown client or screen.
    Screen* FindScreen(std::uint64_t clientId, std::string_view screenId);
    bool RemoveScreen(std::uint64_t clientId, std::string_view screenId);
    // Grows whenever what the clients have put up changes (by a line or by RemoveScreen), so that the
    // renderer can tell whether to draw again.
    std::uint64_t Revision() const { return revision_; }

private:
    // Index of the client in clients_ and states_, or clients_.size().
    std::size_t IndexOf(std::uint64_t clientId) const;
    void Execute(std::size_t index, std::string_view command, Answer& answer);

    std::vector<Client> clients_;
    std::vector<ClientState> states_;  // beside clients_, index for index
    KeyReservations keys_;
    std::uint64_t revision_ = 0;
};

}  // namespace server
