/*
 * Carries out screen_add, screen_del and screen_set on the client's own list of screens. Adding
 * and deleting check first and then answer once. screen_set instead walks its options from left to
 * right and answers each separately, so one line can bring several "success" and "huh?" lines, and
 * options already applied stay applied when a later one fails. Setting command.changed is what
 * tells Protocol to raise its revision.
 */
#include "server/protocol/ScreenCommands.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "server/protocol/CNumbers.h"
#include "server/protocol/ClientScreens.h"
#include "server/protocol/ProtocolLimits.h"

namespace server {
namespace {

// Tries the names first and then a number. Numbers reach only three of the priorities: 1 to 64
// give Foreground, 65 to 191 Info, and 192 and up Background. Zero or less gives nullopt, which
// the caller answers with a complaint.
std::optional<Priority> PriorityNamed(std::string_view value) {
    if (value == "input") return Priority::Input;
    if (value == "alert") return Priority::Alert;
    if (value == "foreground") return Priority::Foreground;
    if (value == "info") return Priority::Info;
    if (value == "background") return Priority::Background;
    if (value == "hidden") return Priority::Hidden;
    // The old protocol's numbers: smaller is more urgent.
    const int number = LeadingNumber(value);
    if (number <= 0) return std::nullopt;
    if (number <= 64) return Priority::Foreground;
    if (number < 192) return Priority::Info;
    return Priority::Background;
}

std::optional<Heartbeat> HeartbeatNamed(std::string_view value) {
    if (value == "on") return Heartbeat::On;
    if (value == "off") return Heartbeat::Off;
    if (value == "open") return Heartbeat::Open;
    return std::nullopt;
}

std::optional<Backlight> BacklightNamed(std::string_view value) {
    if (value == "on") return Backlight::On;
    if (value == "off") return Backlight::Off;
    if (value == "toggle") return Backlight::Toggle;
    if (value == "open") return Backlight::Open;
    if (value == "blink") return Backlight::Blink;
    if (value == "flash") return Backlight::Flash;
    return std::nullopt;
}

std::optional<Cursor> CursorNamed(std::string_view value) {
    if (value == "on") return Cursor::On;
    if (value == "off") return Cursor::Off;
    if (value == "under") return Cursor::Under;
    if (value == "block") return Cursor::Block;
    return std::nullopt;
}

// SetOption's last branch takes whatever is left to be cursor_x or cursor_y, so a name added here
// needs a branch of its own there.
constexpr std::string_view screenOptions[] = {"name",    "wid",       "hgt",       "priority", "duration", "timeout",
                                             "heartbeat", "backlight", "cursor", "cursor_x", "cursor_y"};

// Sets one option from its value, the token at `at`; false where it answered a complaint in place of
// "success".
bool SetOption(Command& command, Screen& screen, std::string_view option, std::size_t at) {
    const std::string& value = command.args[at];
    if (option == "name") {
        std::u32string name = command.Text(at);
        if (name.size() > MaxTextLength) {
            command.Huh("Text longer than " + std::to_string(MaxTextLength) + " characters");
            return false;
        }
        // The old name's length is taken off because the new one replaces it. With 65530
        // characters held, an old name of 10 and a new one of 12, the total is 65532 and still
        // fits.
        if (TextHeld(command.client) - screen.name.size() + name.size() > MaxTextPerClient) {
            command.Huh("Too much text (at most " + std::to_string(MaxTextPerClient) + " characters a client)");
            return false;
        }
        screen.name = std::move(name);
    } else if (option == "wid" || option == "hgt") {
        const int size = LeadingNumber(value);
        // A size of zero or less is ignored: the old one stays and the option still answers
        // "success". Duration and timeout below work the same way.
        if (size > 0) (option == "wid" ? screen.width : screen.height) = size;
    } else if (option == "priority") {
        const std::optional<Priority> priority = PriorityNamed(value);
        // Unlike an unknown heartbeat or cursor, which is passed over in silence, an unknown
        // priority is refused.
        if (!priority) {
            command.Huh("invalid argument at -priority");
            return false;
        }
        screen.priority = *priority;
    } else if (option == "duration" || option == "timeout") {
        const int ticks = LeadingNumber(value);
        if (ticks > 0) (option == "duration" ? screen.durationTicks : screen.timeoutTicks) = ticks;
    } else if (option == "heartbeat") {
        // An unknown word keeps the present setting and still counts as success.
        if (const std::optional<Heartbeat> heartbeat = HeartbeatNamed(value)) screen.heartbeat = *heartbeat;
    } else if (option == "backlight") {
        // LCDd complains and then answers "success" all the same.
        if (const std::optional<Backlight> backlight = BacklightNamed(value)) screen.backlight = *backlight;
        else command.Huh("unknown backlight mode");
    } else if (option == "cursor") {
        if (const std::optional<Cursor> cursor = CursorNamed(value)) screen.cursor = *cursor;
    } else {
        const bool across = option == "cursor_x";
        const int position = LeadingNumber(value);
        // Positions count from 1 up to and including the size. The size is the one in force at
        // this point of the line, so "-wid 30 -cursor_x 25" is judged by 30, while in the reverse
        // order 25 is held against the former width.
        if (position < 1 || position > (across ? screen.width : screen.height)) {
            command.Huh("Cursor position outside screen");
            return false;
        }
        (across ? screen.cursorX : screen.cursorY) = position;
    }
    // Reached by ignored values as well, so these too raise the revision; at worst that costs a
    // needless redraw.
    command.changed = true;
    return true;
}

}  // namespace

void ScreenAdd(Command& command) {
    if (command.Count() != 2) return command.Huh("Usage: screen_add <screenid>");
    const std::string& id = command.args[1];
    // Ids are unique within one client only: two clients may each have a screen of the same name.
    if (FindScreen(command.client, id) != nullptr) return command.Huh("Screen already exists");
    if (id.size() > MaxIdBytes) return command.Huh("Id longer than " + std::to_string(MaxIdBytes) + " bytes");
    if (command.client.screens.size() >= MaxScreensPerClient)
        return command.Huh("Too many screens (at most " + std::to_string(MaxScreensPerClient) + " a client)");
    Screen screen;
    screen.id = id;
    // May move the client's other screens in memory, so no Screen pointer may be kept across this
    // call.
    command.client.screens.push_back(std::move(screen));
    command.changed = true;
    command.Success();
}

void ScreenDel(Command& command) {
    if (command.Count() != 2) return command.Huh("Usage: screen_del <screenid>");
    std::vector<Screen>& screens = command.client.screens;
    const auto going = std::find_if(screens.begin(), screens.end(),
                                    [&](const Screen& screen) { return screen.id == command.args[1]; });
    if (going == screens.end()) return command.Huh("Unknown screen id");
    // The later screens move up one place and keep their order; pointers to them do not survive.
    screens.erase(going);
    command.changed = true;
    command.Success();
}

void ScreenSet(Command& command) {
    if (command.Count() < 2)
        return command.Huh(
            "Usage: screen_set <id> [-name <name>] [-wid <width>] [-hgt <height>] [-priority <prio>] "
            "[-duration <int>] [-timeout <int>] [-heartbeat <type>] [-backlight <type>] [-cursor <type>] "
            "[-cursor_x <xpos>] [-cursor_y <ypos>]");
    // Comes before the lookup, so a line without options gets this answer even for an id that does
    // not exist.
    if (command.Count() == 2) return command.Huh("What do you want to set?");
    Screen* screen = FindScreen(command.client, command.args[1]);
    if (screen == nullptr) return command.Huh("Unknown screen id");
    // The dash is optional, as in LCDd: "name x" sets the name too.
    for (std::size_t i = 2; i < command.Count(); ++i) {
        std::string_view option = command.args[i];
        if (option.starts_with('-')) option.remove_prefix(1);
        // An unknown name is skipped alone, and its value is then read as an option. "-foo 3"
        // therefore answers "invalid parameter" twice, and "-foo name x" complains once and then
        // sets the name.
        if (std::find(std::begin(screenOptions), std::end(screenOptions), option) == std::end(screenOptions)) {
            command.Huh("invalid parameter");
        } else if (i + 1 == command.Count()) {
            command.Huh("-" + std::string(option) + " requires a parameter");
        } else if (SetOption(command, *screen, option, ++i)) {
            command.Success();
        }
    }
}

}  // namespace server
