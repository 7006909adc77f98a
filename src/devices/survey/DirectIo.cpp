/*
 * Judges from system files whether direct port access could work, without trying it. DirectIoLine
 * looks at lockdown first, since the capability does not help under it, and only then at the
 * process's own rights.
 */
#include "devices/survey/DirectIo.h"

#include <fstream>
#include <sstream>

#include "devices/DirectIoRight.h"

namespace devices {
namespace {

constexpr int CapSysRawio = 17;

// The effective capabilities, a hex mask in the "CapEff:" line of the process's status.
bool HasRawio(const std::filesystem::path& proc) {
    std::ifstream in(proc / "self" / "status");
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("CapEff:")) continue;
        unsigned long long mask = 0;
        // Reads what follows the 7 characters of the label: 0000000000020000 has bit 17 set and
        // gives true, while text that is no hex number leaves the mask 0 and gives false.
        std::istringstream(line.substr(7)) >> std::hex >> mask;
        return (mask >> CapSysRawio) & 1;
    }
    return false;
}

}  // namespace

std::string DirectIoLine(const std::filesystem::path& sys, const std::filesystem::path& proc,
                         const std::string& address) {
    const std::string line = "direct I/O (io:" + address + "): ";
    const std::string lockdown = devices::ActiveLockdown(sys / "kernel" / "security" / "lockdown");
    if (!lockdown.empty() && lockdown != "none") return line + "forbidden by kernel lockdown (" + lockdown + ")";
    if (!HasRawio(proc)) return line + "not possible: needs CAP_SYS_RAWIO (run as root)";
    return line + "possible";
}

}  // namespace devices
