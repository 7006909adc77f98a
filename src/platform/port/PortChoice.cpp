/*
 * Turns the text of LCD_PORT into a PortChoice, and words the messages for a value that does not
 * parse and for a simulator chosen by default. The parser does not touch the file system: the
 * caller passes in whether the default port exists. The automatic flag it sets is what later lets
 * PortChoiceNotice tell a fallback from a plain "sim".
 */
#include "platform/port/PortChoice.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/port/EscapedForMessage.h"

namespace platform {

std::optional<PortChoice> ParsePortChoice(const char* value, bool defaultParportExists) {
    const std::string_view v = value ? value : "";
    if (v.empty() || v == "auto") {
        if (defaultParportExists) return PortChoice{PortChoice::Kind::Ppdev, DefaultParport, true};
        return PortChoice{PortChoice::Kind::Simulator, {}, true};
    }
    if (v == "sim") return PortChoice{PortChoice::Kind::Simulator, {}};
    for (auto [prefix, kind] : {std::pair{std::string_view("ppdev:"), PortChoice::Kind::Ppdev},
                                std::pair{std::string_view("trace:"), PortChoice::Kind::Trace}}) {
        // The strict comparison refuses a prefix with nothing behind it: "ppdev:" has six
        // characters and ends as nullopt, while "ppdev:/dev/parport0" gives the path
        // "/dev/parport0".
        if (v.size() > prefix.size() && v.substr(0, prefix.size()) == prefix) {
            return PortChoice{kind, std::string(v.substr(prefix.size()))};
        }
    }
    return std::nullopt;
}

std::string PortChoiceError(const std::string& value) {
    return "Project1: LCD_PORT=\"" + EscapedForMessage(value) +
           "\" is not understood; use auto, sim, ppdev:PATH (e.g. ppdev:/dev/parport0) or trace:FILE";
}

std::string PortChoiceNotice(const PortChoice& choice) {
    if (!choice.automatic || choice.kind != PortChoice::Kind::Simulator) return {};
    return std::string("Project1: ") + DefaultParport +
           " not found; the display is shown in the simulator window"
           " (choose a port with LCD_PORT=ppdev:PATH; LCD_PORT=sim chooses the simulator without this note)";
}

}  // namespace platform
