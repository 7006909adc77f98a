#pragma once
// Where the display server listens: ADDRESS:PORT, the address numeric (IPv4, or IPv6 in brackets) or
// "localhost", as `lcdtool serve --listen` takes it. Port 0 lets the system choose a free one.

#include <sys/socket.h>

#include <stdexcept>
#include <string>

namespace server {

struct ListenAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
    std::string shown;  // as given, for messages
};

// Throws std::invalid_argument with the reason ("ADDRESS:PORT expected", "the port must be 0 to 65535",
// "not a numeric address") for anything else.
ListenAddress ParseListenAddress(const std::string& text);

inline constexpr const char* DefaultListenAddress = "127.0.0.1:13666";

}  // namespace server
