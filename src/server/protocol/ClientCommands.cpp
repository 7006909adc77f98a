/*
 * Handlers for the commands about the client itself. Each checks its token count, then changes the
 * client, its protocol state or the key reservations through the Command and adds its replies in
 * the order they are to be read. A complaint does not always end a command: some handlers go on
 * and still answer "success". Those that alter the model set `changed`.
 */
#include "server/protocol/ClientCommands.h"

#include <algorithm>
#include <optional>

#include "server/protocol/CNumbers.h"
#include "server/protocol/ProtocolLimits.h"

namespace server {

std::string ConnectLine() {
    return "connect LCDproc " + std::string(ServerVersion) + " protocol " + std::string(ProtocolVersion) +
           " lcd wid " + std::to_string(DisplayColumns) + " hgt " + std::to_string(DisplayLines) + " cellwid " +
           std::to_string(CellWidth) + " cellhgt " + std::to_string(CellHeight);
}

void Hello(Command& command) {
    // Only a complaint: the client is greeted all the same and gets the connect line as a second
    // reply.
    if (command.Count() > 1) command.Huh("extra parameters ignored");
    command.client.greeted = true;
    command.Reply(ConnectLine());
}

void ClientSet(Command& command) {
    constexpr std::string_view usage = "Usage: client_set -name <name>";
    // Three tokens leave room for just one option and its value.
    if (command.Count() != 3) return command.Huh(usage);
    for (std::size_t i = 1; i < command.Count(); ++i) {
        std::string_view option = command.args[i];
        // The dash is optional, so "client_set name x" works as well.
        if (option.starts_with('-')) option.remove_prefix(1);
        if (option != "name") {
            command.Huh("invalid parameter (" + std::string(option) + ")");
            // Goes on with the next token as if it were an option: "client_set -foo bar" is
            // answered by two complaints, about "foo" and about "bar".
            continue;
        }
        if (i + 1 == command.Count()) return command.Huh(usage);
        const std::string& name = command.args[++i];
        if (name.size() > MaxIdBytes) {
            command.Huh("Name longer than " + std::to_string(MaxIdBytes) + " bytes");
            continue;
        }
        command.client.name = name;
        // Set along with the name, as the client's menu exists from then on.
        command.state.hasMenu = true;
        command.changed = true;
        command.Success();
    }
}

// Takes options and keys in any mix, an option holding for the keys after it: in "client_add_key A
// -exclusively B", A is shared and B is held alone. A key that fails gets its own complaint and
// the rest are still tried, so the closing "success" says only that the line was worked through.
void ClientAddKey(Command& command) {
    if (command.Count() < 2) return command.Huh("Usage: client_add_key [-exclusively|-shared] {<key>}+");
    bool exclusively = false;
    for (std::size_t i = 1; i < command.Count(); ++i) {
        const std::string& key = command.args[i];
        if (key == "-exclusively" || key == "-shared") {
            exclusively = key == "-exclusively";
        } else if (key.starts_with('-')) {
            command.Huh("Invalid option: " + key);
        } else if (key.size() > MaxIdBytes) {
            command.Huh("Key name longer than " + std::to_string(MaxIdBytes) + " bytes");
        } else if (!command.keys.Holds(command.client.id, key) &&
                   command.keys.CountOf(command.client.id) >= MaxKeysPerClient) {
            command.Huh("Too many keys (at most " + std::to_string(MaxKeysPerClient) + " a client)");
        } else if (!command.keys.Reserve(command.client.id, key, exclusively)) {
            command.Huh("Could not reserve key \"" + key + "\"");
        }
    }
    command.Success();
}

void ClientDelKey(Command& command) {
    if (command.Count() < 2) return command.Huh("Usage: client_del_key {<key>}+");
    // A key the client does not hold is passed over without complaint.
    for (std::size_t i = 1; i < command.Count(); ++i) command.keys.Release(command.client.id, command.args[i]);
    command.Success();
}

void ClientBacklight(Command& command) {
    if (command.Count() != 2) return command.Huh("Usage: backlight {on|off|toggle|blink|flash}");
    const std::string& mode = command.args[1];
    // LCDd takes any other word too, and changes nothing.
    std::optional<Backlight> backlight;
    if (mode == "on") backlight = Backlight::On;
    else if (mode == "off") backlight = Backlight::Off;
    else if (mode == "toggle") backlight = Backlight::Toggle;
    else if (mode == "blink") backlight = Backlight::Blink;
    else if (mode == "flash") backlight = Backlight::Flash;
    // Empty for an unknown word: the backlight and `changed` stay as they are, yet the answer is
    // "success".
    if (backlight) {
        command.client.backlight = *backlight;
        command.changed = true;
    }
    command.Success();
}

// The display has no outputs: the command is answered and changes nothing.
void Output(Command& command) {
    if (command.Count() != 2) return command.Huh("Usage: output {on|off|<num>}");
    const std::string& value = command.args[1];
    // The number is only checked, not kept: "0x10" passes, "12a" does not.
    if (value != "on" && value != "off" && !WholeNumber(value)) return command.Huh("invalid parameter...");
    command.Success();
}

void Info(Command& command) {
    if (command.Count() > 1) command.Huh("Extra arguments ignored...");
    command.Reply(std::string(DisplayInfo));
}

void Noop(Command& command) { command.Reply("noop complete"); }

// LCDd answers at once and sleeps not at all; so does this server.
void Sleep(Command& command) {
    if (command.Count() != 2) return command.Huh("Usage: sleep <secs>");
    const std::optional<long long> seconds = WholeNumber(command.args[1]);
    if (!seconds) return command.Huh("invalid parameter...");
    // The answer shows the clamped figure: "sleep 0" says 1 second and "sleep 100" says 60. The
    // complaint after it is part of the normal answer.
    command.Reply("sleeping " + std::to_string(std::clamp(*seconds, 1LL, 60LL)) + " seconds");
    command.Huh("ignored (not fully implemented)");
}

// Only raises the flag; the connection is not closed in here.
void Bye(Command& command) { command.close = true; }

void TestFunc(Command& command) {
    for (std::size_t i = 0; i < command.Count(); ++i)
        command.Reply("test_func_func:  " + std::to_string(i) + " -> " + command.args[i]);
}

}  // namespace server
