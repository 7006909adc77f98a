#include "server/net/ListenAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

#include "runtime/SettingNumber.h"

namespace server {
namespace {

int PortOf(const std::string& text) {
    const auto port = runtime::ParseSettingNumber(text, 65535);
    if (!port) throw std::invalid_argument("the port must be 0 to 65535");
    return static_cast<int>(*port);
}

}  // namespace

ListenAddress ParseListenAddress(const std::string& text) {
    // The last colon, because an IPv6 address has colons of its own: [::1]:13666 gives the host
    // [::1] and the port 13666.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) throw std::invalid_argument("ADDRESS:PORT expected");
    std::string host = text.substr(0, colon);
    const int port = PortOf(text.substr(colon + 1));
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    if (bracketed) host = host.substr(1, host.size() - 2);
    if (host == "localhost") host = "127.0.0.1";

    ListenAddress listen;
    listen.shown = text;
    if (bracketed) {
        // sockaddr_storage is large enough and aligned for the address structure of either family.
        auto* six = reinterpret_cast<sockaddr_in6*>(&listen.address);
        six->sin6_family = AF_INET6;
        six->sin6_port = htons(static_cast<std::uint16_t>(port));
        if (inet_pton(AF_INET6, host.c_str(), &six->sin6_addr) != 1) {
            throw std::invalid_argument("not a numeric IPv6 address");
        }
        listen.length = sizeof(sockaddr_in6);
        return listen;
    }
    auto* four = reinterpret_cast<sockaddr_in*>(&listen.address);
    four->sin_family = AF_INET;
    four->sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &four->sin_addr) != 1) {
        // For ::1:13666 the host is ::1, whose colon selects the hint about brackets.
        throw std::invalid_argument(host.find(':') != std::string::npos ? "an IPv6 address goes in brackets: [ADDRESS]:PORT"
                                                                         : "not a numeric IPv4 address");
    }
    listen.length = sizeof(sockaddr_in);
    return listen;
}

}  // namespace server
