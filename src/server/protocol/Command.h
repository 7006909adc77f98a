#pragma once
// One command line as its handler sees it: its tokens, the client it came from with what the protocol
// keeps of it, and where the answer goes. Each handler answers as LCDd 0.5.9 answers the same line, line
// for line (where LCDd answers "success" after complaints, so does the handler), except where a client
// passes one of the limits (ProtocolLimits.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "server/model/Screens.h"
#include "server/protocol/ClientState.h"
#include "server/protocol/KeyReservations.h"
#include "server/protocol/LineText.h"

namespace server {

struct Command {
    const std::vector<std::string>& args;  // args[0] is the command's name
    LineEncoding encoding;
    Client& client;
    ClientState& state;
    KeyReservations& keys;
    std::vector<std::string>& replies;
    bool close = false;    // "bye": the connection is to be closed
    bool changed = false;  // the model changed: what the display shows may change

    std::size_t Count() const { return args.size(); }
    std::u32string Text(std::size_t i) const { return DecodedText(args[i], encoding); }

    void Reply(std::string line) { replies.push_back(std::move(line)); }
    void Huh(std::string_view message) { replies.push_back("huh? " + std::string(message)); }
    void Success() { replies.emplace_back("success"); }
};

using CommandHandler = void (*)(Command&);

}  // namespace server
