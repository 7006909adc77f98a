#pragma once
// The keys the clients have asked for (client_add_key), over all clients, by LCDd's rule: a key may be
// shared among clients, or held by one alone. The display has no keys, so no key event is ever sent;
// the reservations are kept only so that each client gets the answers LCDd would give it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class KeyReservations {
public:
    // False if another reservation stands in the way: the key held alone by anyone (the client itself
    // included), or, asking to hold it alone, held at all. Asking again for a key it shares is no change.
    bool Reserve(std::uint64_t clientId, std::string_view key, bool exclusively);
    bool Holds(std::uint64_t clientId, std::string_view key) const;
    void Release(std::uint64_t clientId, std::string_view key);
    void ReleaseAll(std::uint64_t clientId);
    std::size_t CountOf(std::uint64_t clientId) const;

private:
    struct Reservation {
        std::uint64_t clientId;
        std::string key;
        bool exclusively;
    };
    std::vector<Reservation> reservations_;
};

}  // namespace server
