/*
 * Keeps all clients' reservations in one flat list, searched from end to end. Reserve keeps its
 * rule: a key has either one exclusive entry or any number of shared ones, at most one a client.
 */
#include "server/protocol/KeyReservations.h"

#include <algorithm>

namespace server {

bool KeyReservations::Reserve(std::uint64_t clientId, std::string_view key, bool exclusively) {
    bool sharedByThisClient = false;
    for (const Reservation& r : reservations_) {
        if (r.key != key) continue;
        // Whose entry it is makes no difference: a client that shares a key must release it before
        // it can hold it alone.
        if (r.exclusively || exclusively) return false;
        if (r.clientId == clientId) sharedByThisClient = true;
    }
    if (!sharedByThisClient) reservations_.push_back({clientId, std::string(key), exclusively});
    return true;
}

bool KeyReservations::Holds(std::uint64_t clientId, std::string_view key) const {
    return std::any_of(reservations_.begin(), reservations_.end(),
                       [&](const Reservation& r) { return r.clientId == clientId && r.key == key; });
}

void KeyReservations::Release(std::uint64_t clientId, std::string_view key) {
    std::erase_if(reservations_, [&](const Reservation& r) { return r.clientId == clientId && r.key == key; });
}

// Frees every key of the client; an exclusive one left behind would go on refusing that key to
// everyone.
void KeyReservations::ReleaseAll(std::uint64_t clientId) {
    std::erase_if(reservations_, [&](const Reservation& r) { return r.clientId == clientId; });
}

std::size_t KeyReservations::CountOf(std::uint64_t clientId) const {
    return static_cast<std::size_t>(std::count_if(reservations_.begin(), reservations_.end(),
                                                  [&](const Reservation& r) { return r.clientId == clientId; }));
}

}  // namespace server
