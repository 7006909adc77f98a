/*
 * Builds a record for each ppdev node and turns it into report lines. ListParallelPorts takes the
 * names from the device folder and reads address, modes, holder and registered devices from the
 * kernel's folder of the same name; access and WhyNot settle whether the node can be opened.
 * PortLine and HolderLine work from the record alone. An unknown address or mode stays an empty
 * string, which PortLine shows as a question mark, and for an unknown holder HolderLine returns no
 * text.
 */
#include "devices/survey/ParallelPorts.h"
#include "devices/PortAdvice.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>

#include "devices/KernelParports.h"
#include "runtime/Hex.h"

namespace devices {
namespace {

// A file that cannot be opened gives an empty string, which the callers keep as "not known".
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// "0x378", or "0x378, ECP 0x778" for a port with ECP registers; empty when the kernel gives no base.
std::string BaseAddresses(const std::filesystem::path& portDirectory) {
    const std::optional<devices::ParportBaseAddr> addresses = devices::ReadParportBaseAddr(portDirectory);
    // The sign is tested before the cast to unsigned, which would turn -1 into a huge address.
    if (!addresses || addresses->base < 0) return {};
    std::string result = runtime::HexAddress(static_cast<std::uint64_t>(addresses->base));
    if (addresses->ecp > 0) result += ", ECP " + runtime::HexAddress(static_cast<std::uint64_t>(addresses->ecp));
    return result;
}

// The effective group is compared on its own because getgroups need not include it. The call with
// size 0 only asks for the number of groups; the second fills the list, and the search stops after
// the entries it reports.
bool InGroup(gid_t gid) {
    if (getegid() == gid) return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// The kernel's sysctl folder per registered device, named as the driver registered it; "active" beside
// them names the one that holds the port.
std::vector<std::string> Devices(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_directory(error)) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// lp registers itself as "lp" on each port it prints to; ppdev as "parport" and the minor in hex, the
// name of the node that the program holding it opened.
bool IsPrinterDriver(const std::string& device) { return std::regex_match(device, std::regex("lp[0-9]*")); }
bool IsPpdev(const std::string& device) { return std::regex_match(device, std::regex("parport[0-9a-f]+")); }

// Skips the 7 letters of "parport" and turns the hex minor into decimal: parporta gives
// /dev/parport10. The name must have passed IsPpdev, as std::stoul throws on text that does not
// start with a number.
std::string PpdevNode(const std::string& device) {
    return "/dev/parport" + std::to_string(std::stoul(device.substr(7), nullptr, 16));
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Only EACCES is looked into further. The node's group right is tested before the user's
// membership, because joining a group that may not write the node would not help.
std::string WhyNot(const std::filesystem::path& node, int error) {
    if (error != EACCES) return std::strerror(error);
    struct stat info {};
    if (stat(node.c_str(), &info) != 0) return std::strerror(error);
    const group* owner = getgrgid(info.st_gid);
    // A group id without an entry in the group database is shown as its number.
    const std::string name = owner ? owner->gr_name : std::to_string(info.st_gid);
    if (!(info.st_mode & S_IWGRP)) return "permission denied (not writable by its group " + name + ")";
    if (!InGroup(info.st_gid)) {
        return "permission denied: not in group " + name + " (adduser $USER " + name + ", log in again)";
    }
    return "permission denied";
}

}  // namespace

std::vector<ParallelPort> ListParallelPorts(const std::filesystem::path& dev, const std::filesystem::path& proc) {
    static const std::regex PortName("parport[0-9]+");
    std::vector<ParallelPort> ports;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dev, error)) {
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, PortName)) continue;
        ParallelPort port;
        port.name = name;
        port.baseAddr = BaseAddresses(proc / name);
        port.modes = FirstLine(proc / name / "modes");
        port.usable = access(entry.path().c_str(), R_OK | W_OK) == 0;
        // errno still holds what access left there, so no call that could change it may come
        // between these two lines.
        if (!port.usable) port.why = WhyNot(entry.path(), errno);
        port.active = FirstLine(proc / name / "devices" / "active");
        port.devices = Devices(proc / name / "devices");
        ports.push_back(port);
    }
    // Shorter names come first, which puts parport2 before parport10; plain text order would
    // reverse them.
    std::sort(ports.begin(), ports.end(), [](const ParallelPort& a, const ParallelPort& b) {
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    return ports;
}

std::string PortLine(const ParallelPort& port) {
    std::string line = "/dev/" + port.name + "  base " + (port.baseAddr.empty() ? "?" : port.baseAddr) +
                       "  modes " + (port.modes.empty() ? "?" : port.modes);
    return line + (port.usable ? "  usable" : "  not usable: " + port.why);
}

std::string HolderLine(const ParallelPort& port) {
    const std::string& holder = port.active;
    if (holder.empty()) return {};
    // A port that nobody holds can still have drivers registered: with lp in the list, the line
    // reads "free; registered: lp" and adds how to unload it.
    if (holder == "none") {
        if (port.devices.empty()) return "  free";
        const bool lp = std::any_of(port.devices.begin(), port.devices.end(), IsPrinterDriver);
        return "  free; registered: " + Joined(port.devices) +
               (lp ? " (the printer driver may take it: " + std::string(UnloadPrinterDriver) + ")" : "");
    }
    if (IsPrinterDriver(holder)) return "  held by " + holder + " (the printer driver): " + UnloadPrinterDriver;
    if (IsPpdev(holder)) {
        const std::string node = PpdevNode(holder);
        return "  held by another program (through " + node + "): end it; fuser -v " + node + " names it";
    }
    return "  held by " + holder + " (another driver): unload its module";
}

}  // namespace devices
