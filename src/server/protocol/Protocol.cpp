/*
 * Keeps the state of the connected clients and turns each line received into an answer. Handle
 * cuts a line at its CRs, and Execute splits each piece into tokens, finds the handler by the
 * first one and runs it on the client's state. A handler reports back through its Command: whether
 * the picture changed, which raises the revision, and whether to close. Events go the other way,
 * queued per client until the socket layer takes them. clients_ and states_ run side by side, so
 * whatever adds to or erases from one must do the same to the other.
 */
#include "server/protocol/Protocol.h"

#include <algorithm>
#include <optional>

#include "server/protocol/ClientCommands.h"
#include "server/protocol/ClientScreens.h"
#include "server/protocol/Command.h"
#include "server/protocol/LineText.h"
#include "server/protocol/LineTokens.h"
#include "server/protocol/MenuCommands.h"
#include "server/protocol/ProtocolLimits.h"
#include "server/protocol/ScreenCommands.h"
#include "server/protocol/WidgetCommands.h"

namespace server {
namespace {

struct CommandName {
    std::string_view name;
    CommandHandler handler;
};

// LCDd 0.5.9's commands.
constexpr CommandName commands[] = {
    {"test_func", TestFunc},
    {"hello", Hello},
    {"client_set", ClientSet},
    {"client_add_key", ClientAddKey},
    {"client_del_key", ClientDelKey},
    {"screen_add", ScreenAdd},
    {"screen_del", ScreenDel},
    {"screen_set", ScreenSet},
    {"widget_add", WidgetAdd},
    {"widget_del", WidgetDel},
    {"widget_set", WidgetSet},
    {"menu_add_item", MenuAddItem},
    {"menu_del_item", MenuDelItem},
    {"menu_set_item", MenuSetItem},
    {"menu_goto", MenuGoto},
    {"menu_set_main", MenuSetMain},
    {"backlight", ClientBacklight},
    {"output", Output},
    {"info", Info},
    {"noop", Noop},
    {"sleep", Sleep},
    {"bye", Bye},
};

// Names must match exactly, case included; nullptr means that there is no such command.
CommandHandler HandlerOf(std::string_view name) {
    for (const CommandName& command : commands) {
        if (command.name == name) return command.handler;
    }
    return nullptr;
}

}  // namespace

bool Protocol::Connect(std::uint64_t clientId) {
    // IndexOf gives the size for an id it does not find, so any other result means that the id is
    // already connected.
    if (clients_.size() >= MaxClients || IndexOf(clientId) != clients_.size()) return false;
    Client client;
    client.id = clientId;
    clients_.push_back(std::move(client));
    states_.emplace_back();
    return true;
}

void Protocol::Disconnect(std::uint64_t clientId) {
    const std::size_t index = IndexOf(clientId);
    if (index == clients_.size()) return;
    // Only a client with screens had anything on show, so one that leaves without screens causes
    // no redraw.
    if (!clients_[index].screens.empty()) ++revision_;
    clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(index));
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(index));
    // Key reservations are held by client id, not by index, so they have to be released
    // separately.
    keys_.ReleaseAll(clientId);
}

Answer Protocol::Handle(std::uint64_t clientId, std::string_view line) {
    Answer answer;
    const std::size_t index = IndexOf(clientId);
    if (index == clients_.size()) {
        answer.close = true;
        return answer;
    }
    // Each piece between CRs is a command of its own, as LCDd reads them; nothing after "bye" counts.
    while (!answer.close) {
        const std::size_t cr = line.find('\r');
        const std::string_view command = line.substr(0, cr);
        if (!command.empty()) Execute(index, command, answer);
        if (cr == std::string_view::npos) break;
        line.remove_prefix(cr + 1);
    }
    return answer;
}

void Protocol::Execute(std::size_t index, std::string_view line, Answer& answer) {
    const std::optional<std::vector<std::string>> tokens = SplitLine(line);
    if (!tokens) {
        answer.lines.emplace_back("huh? Could not parse command");
        return;
    }
    // LCDd names the command of a blank line as C prints a null string.
    if (tokens->empty()) {
        answer.lines.emplace_back("huh? Invalid command \"(null)\"");
        return;
    }
    const std::string& name = tokens->front();
    const CommandHandler handler = HandlerOf(name);
    if (handler == nullptr) {
        answer.lines.push_back("huh? Invalid command \"" + name + "\"");
        return;
    }
    Client& client = clients_[index];
    // Before "hello" only hello and bye run. Unknown names were turned away above, so they get
    // "Invalid command" whether or not the client has greeted.
    if (!client.greeted && handler != Hello && handler != Bye) {
        answer.lines.push_back("huh? Function returned error \"" + name + "\"");
        return;
    }
    Command command{*tokens, EncodingOf(line), client, states_[index], keys_, answer.lines};
    handler(command);
    // Rises at most once a command, however many options the command changed.
    if (command.changed) ++revision_;
    answer.close = command.close;
}

Answer Protocol::RefuseLongLine(std::uint64_t clientId) {
    Answer answer;
    // An unknown client gets no text, only the order to close, just as in Handle.
    if (IndexOf(clientId) == clients_.size()) answer.close = true;
    else answer.lines.push_back("huh? Line too long (at most " + std::to_string(MaxLineBytes) + " bytes)");
    return answer;
}

void Protocol::Listen(std::uint64_t clientId, std::string_view screenId) {
    SendEvent(clientId, "listen " + std::string(screenId));
}

void Protocol::Ignore(std::uint64_t clientId, std::string_view screenId) {
    SendEvent(clientId, "ignore " + std::string(screenId));
}

void Protocol::SendEvent(std::uint64_t clientId, std::string line) {
    const std::size_t index = IndexOf(clientId);
    if (index == clients_.size()) return;
    std::deque<std::string>& events = states_[index].events;
    // Lines are added one at a time, so the size never passes the limit and testing for equality
    // is enough. With 256 waiting, the next line pushes out the oldest.
    if (events.size() == MaxQueuedEvents) events.pop_front();
    events.push_back(std::move(line));
}

std::vector<std::string> Protocol::TakeEvents(std::uint64_t clientId) {
    const std::size_t index = IndexOf(clientId);
    if (index == clients_.size()) return {};
    std::deque<std::string>& events = states_[index].events;
    std::vector<std::string> taken(std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    // Moving the strings out leaves their emptied places in the queue; without this they would be
    // handed out again as events.
    events.clear();
    return taken;
}

// The pointer holds only until the next Connect or Disconnect, either of which may move the
// clients in memory.
const Client* Protocol::FindClient(std::uint64_t clientId) const {
    const std::size_t index = IndexOf(clientId);
    return index == clients_.size() ? nullptr : &clients_[index];
}

Screen* Protocol::FindScreen(std::uint64_t clientId, std::string_view screenId) {
    const std::size_t index = IndexOf(clientId);
    // The qualifier is needed because the member's own name hides the free function. Changes made
    // through the returned pointer do not raise the revision.
    return index == clients_.size() ? nullptr : server::FindScreen(clients_[index], screenId);
}

bool Protocol::RemoveScreen(std::uint64_t clientId, std::string_view screenId) {
    const std::size_t index = IndexOf(clientId);
    if (index == clients_.size()) return false;
    std::vector<Screen>& screens = clients_[index].screens;
    const auto going =
        std::find_if(screens.begin(), screens.end(), [&](const Screen& screen) { return screen.id == screenId; });
    if (going == screens.end()) return false;
    screens.erase(going);
    // No Command is involved here to report the change, so the revision is raised directly.
    ++revision_;
    return true;
}

// A missing client gives clients_.size(), because the search then stops at end(); callers must
// test for that before using the index.
std::size_t Protocol::IndexOf(std::uint64_t clientId) const {
    const auto found = std::find_if(clients_.begin(), clients_.end(),
                                    [&](const Client& client) { return client.id == clientId; });
    return static_cast<std::size_t>(found - clients_.begin());
}

}  // namespace server
