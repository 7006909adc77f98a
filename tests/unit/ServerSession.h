#pragma once
// A client of the protocol core as the server tests drive it: connected, lines in, answer lines out.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/protocol/Protocol.h"

class ServerSession {
public:
    explicit ServerSession(server::Protocol& protocol, std::uint64_t id = 1) : protocol_(protocol), id_(id) {
        connected_ = protocol_.Connect(id_);
    }

    bool Connected() const { return connected_; }
    std::uint64_t Id() const { return id_; }

    std::vector<std::string> Say(std::string_view line) { return protocol_.Handle(id_, line).lines; }
    // Each line in turn; their answers are not looked at.
    void SayAll(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) protocol_.Handle(id_, line);
    }

    const server::Client& Client() const { return *protocol_.FindClient(id_); }
    const server::Screen& Screen(std::string_view id) const {
        for (const server::Screen& screen : Client().screens) {
            if (screen.id == id) return screen;
        }
        throw std::out_of_range("no screen " + std::string(id));
    }
    const server::Widget& Widget(std::string_view screen, std::string_view id) const {
        for (const server::Widget& widget : Screen(screen).widgets) {
            if (widget.id == id) return widget;
        }
        throw std::out_of_range("no widget " + std::string(id));
    }

private:
    server::Protocol& protocol_;
    std::uint64_t id_;
    bool connected_ = false;
};

// A vector of `count` copies of "success".
inline std::vector<std::string> Successes(std::size_t count) { return std::vector<std::string>(count, "success"); }
