#include "lcdtool/DirectIo.h"

#include <fstream>
#include <sstream>

namespace lcdtool {
namespace {

constexpr int CapSysRawio = 17;

// "[none] integrity confidentiality": the bracketed one is in force. No file: a kernel without lockdown.
std::string Lockdown(const std::filesystem::path& sys) {
    std::ifstream in(sys / "kernel" / "security" / "lockdown");
    std::string line;
    std::getline(in, line);
    const std::size_t open = line.find('['), close = line.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) return "none";
    return line.substr(open + 1, close - open - 1);
}

// The effective capabilities, a hex mask in the "CapEff:" line of the process's status.
bool HasRawio(const std::filesystem::path& proc) {
    std::ifstream in(proc / "self" / "status");
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("CapEff:")) continue;
        unsigned long long mask = 0;
        std::istringstream(line.substr(7)) >> std::hex >> mask;
        return (mask >> CapSysRawio) & 1;
    }
    return false;
}

}  // namespace

std::string DirectIoLine(const std::filesystem::path& sys, const std::filesystem::path& proc,
                         const std::string& address) {
    const std::string line = "direct I/O (io:" + address + "): ";
    const std::string lockdown = Lockdown(sys);
    if (lockdown != "none") return line + "forbidden by kernel lockdown (" + lockdown + ")";
    if (!HasRawio(proc)) return line + "not possible: needs CAP_SYS_RAWIO (run as root)";
    return line + "possible";
}

}  // namespace lcdtool
