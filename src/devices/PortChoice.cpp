/*
 * Turns the text of LCD_PORT into a list of devices, or into a message saying why it cannot. One
 * internal parser serves both: ParsePortChoice keeps its choice and drops the problem,
 * PortChoiceError parses the same text again and keeps only the problem. Nothing is opened here,
 * and whether the default port exists is passed in by the caller.
 */
#include "devices/PortChoice.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "devices/KernelParports.h"
#include "runtime/EscapedForMessage.h"
#include "runtime/Hex.h"
#include "runtime/ProgramName.h"
#include "runtime/SettingNumber.h"

namespace devices {
namespace {

struct Parsed {
    std::optional<PortChoice> choice;
    std::string problem;  // what is wrong beyond an unknown form; may be empty when choice is nullopt
};

constexpr std::string_view DirectIoPrefix = "io:";

// Parses one part between plus signs; nullopt covers an unknown prefix as well as a known one with
// a bad or missing argument.
std::optional<PortChoice::Device> ParseDevice(std::string_view v) {
    if (v == "sim") return PortChoice::Device{PortChoice::Kind::Simulator, {}};
    if (v.starts_with(DirectIoPrefix)) {
        const std::optional<unsigned> address = runtime::ParseSettingNumber(v.substr(DirectIoPrefix.size()), 0xffff);
        if (!address || *address == 0) return std::nullopt;
        const auto base = static_cast<std::uint16_t>(*address);
        // The path is rebuilt from the number, so io:888 and io:0x378 both give "0x378" and the
        // duplicate check on paths sees them as one port.
        return PortChoice::Device{PortChoice::Kind::DirectIo, runtime::HexAddress(base), base};
    }
    for (auto [prefix, kind] : {std::pair{std::string_view("ppdev:"), PortChoice::Kind::Ppdev},
                                std::pair{std::string_view("trace:"), PortChoice::Kind::Trace},
                                std::pair{std::string_view("vcd:"), PortChoice::Kind::Vcd}}) {
        if (v.size() > prefix.size() && v.substr(0, prefix.size()) == prefix) {
            return PortChoice::Device{kind, std::string(v.substr(prefix.size()))};
        }
    }
    return std::nullopt;
}

// Walks the parts from left to right and stops at the first bad one. For "ppdev:/dev/parport0+sim"
// the plus is found at 19, so the first part is the ppdev form; start becomes 20, no further plus
// is found, and "sim" ends the list.
Parsed Parse(std::string_view v, bool defaultParportExists) {
    if (v.empty() || v == "auto") {
        if (defaultParportExists) return {PortChoice{{{PortChoice::Kind::Ppdev, DefaultParport}}, true}, {}};
        return {PortChoice{{{PortChoice::Kind::Simulator, {}}}, true}, {}};
    }
    PortChoice choice;
    for (std::size_t start = 0;;) {
        const std::size_t plus = v.find('+', start);
        const std::string_view part = v.substr(start, plus == std::string_view::npos ? v.npos : plus - start);
        if (part == "auto") return {std::nullopt, "auto stands alone"};
        const auto device = ParseDevice(part);
        if (!device) {
            if (part.starts_with(DirectIoPrefix)) {
                return {std::nullopt, "io: takes the base address of a parallel port, decimal or hexadecimal with 0x,"
                                      " e.g. io:0x378"};
            }
            // A lone unknown value gets no extra explanation, as the list of accepted forms says
            // enough. After a plus the part is quoted, even an empty one, as in "sim+".
            if (plus == std::string_view::npos && start == 0) return {};
            return {std::nullopt, "\"" + runtime::EscapedForMessage(part) + "\" is none of them; a + always joins two devices"};
        }
        if (device->kind == PortChoice::Kind::Simulator &&
            std::ranges::any_of(choice.devices, [](const auto& d) { return d.kind == PortChoice::Kind::Simulator; })) {
            return {std::nullopt, "sim comes at most once"};
        }
        // Paths are compared whatever the kind, so trace:x+vcd:x is refused too. The simulator's
        // empty path is left out.
        if (!device->path.empty() &&
            std::ranges::any_of(choice.devices, [&](const auto& d) { return d.path == device->path; })) {
            return {std::nullopt, runtime::EscapedForMessage(device->path) + " is named twice"};
        }
        choice.devices.push_back(*device);
        if (plus == std::string_view::npos) return {std::move(choice), {}};
        start = plus + 1;
    }
}

}  // namespace

std::optional<PortChoice> ParsePortChoice(const char* value, bool defaultParportExists) {
    return Parse(value ? value : "", defaultParportExists).choice;
}

std::string PortChoiceError(const std::string& value) {
    // The flag only affects the automatic choice, which has no problem text either way, so false
    // serves here.
    const std::string problem = Parse(value, false).problem;
    return std::string(runtime::ProgramName()) + ": LCD_PORT=\"" + runtime::EscapedForMessage(value) + "\" is not understood" +
           (problem.empty() ? "" : " (" + problem + ")") +
           "; use auto, sim, ppdev:PATH (e.g. ppdev:/dev/parport0), io:ADDRESS (e.g. io:0x378), trace:FILE or"
           " vcd:FILE, or several of the last five joined with + (e.g. ppdev:/dev/parport0+sim)";
}

std::string PortChoiceNotice(const PortChoice& choice) {
    // Testing automatic first keeps front() from being reached for a choice without devices; an
    // automatic one holds exactly one.
    if (!choice.automatic || choice.devices.front().kind != PortChoice::Kind::Simulator) return {};
    return std::string(runtime::ProgramName()) + ": " + DefaultParport +
           " not found; the display is shown in the simulator window"
           " (choose a port with LCD_PORT=ppdev:PATH; LCD_PORT=sim chooses the simulator without this note)";
}

}  // namespace devices
