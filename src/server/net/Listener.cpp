/*
 * Opens a listening stream socket in the constructor and closes it in the destructor. A failed
 * socket, bind or listen call throws with the address as given, the step and the system's reason.
 * Accept hands out non-blocking client descriptors, which the caller must close.
 */
#include "server/net/Listener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace server {
namespace {

[[noreturn]] void Fail(const ListenAddress& address, const char* step) {
    // Saved first, because building the message may change errno.
    const int error = errno;
    throw std::runtime_error("cannot listen on " + address.shown + ": " + step + ": " + std::strerror(error));
}

}  // namespace

Listener::Listener(const ListenAddress& address)
    : descriptor_(::socket(address.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    if (descriptor_ < 0) Fail(address, "socket");
    const int yes = 1;
    ::setsockopt(descriptor_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (address.address.ss_family == AF_INET6) {
        // [::1] means IPv6 alone, as [::] does; 0.0.0.0 is how to ask for IPv4.
        ::setsockopt(descriptor_, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
    }
    if (::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) {
        // The destructor does not run for a constructor that throws, so the descriptor is closed
        // here. The close may overwrite errno, which Fail reads, hence the saving and restoring.
        const int error = errno;
        ::close(descriptor_);
        errno = error;
        Fail(address, "bind");
    }
    if (::listen(descriptor_, 64) != 0) {
        const int error = errno;
        ::close(descriptor_);
        errno = error;
        Fail(address, "listen");
    }
}

Listener::~Listener() { ::close(descriptor_); }

std::uint16_t Listener::Port() const {
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    // Asks the system for the bound address, since a requested port 0 does not tell which one was
    // chosen. 0 is returned when the query fails.
    if (::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return 0;
    if (bound.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
}

int Listener::Accept() {
    while (true) {
        const int client = ::accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // Only an interrupted call is repeated. Any other failure returns -1 with errno left for
        // the caller, such as EAGAIN when no client is waiting.
        if (client >= 0 || errno != EINTR) return client;
    }
}

}  // namespace server
