/*
 * Turns the kernel's directory of parallel ports into a sorted list of names and base addresses.
 * Directory entries are filtered by name first, then by what their base-addr file holds, so an
 * entry failing either test is skipped without an error. The lookup by address builds that list
 * anew on each call and returns the first match, so it keeps no state between calls.
 */
#include "devices/KernelParports.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>

namespace devices {
namespace {

// "parport12" -> 12; nullopt for any other name.
std::optional<unsigned long> PortNumber(const std::string& name) {
    constexpr std::string_view prefix = "parport";
    // Wraps around for a name shorter than the prefix; the size test comes first in the condition,
    // so the wrapped value is not used. At most six digits keep the number within 999999.
    const std::size_t digits = name.size() - prefix.size();
    if (name.size() <= prefix.size() || digits > 6 || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    unsigned long number = 0;
    for (const char c : std::string_view(name).substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned long>(c - '0');
    }
    return number;
}

}  // namespace

std::optional<ParportBaseAddr> ReadParportBaseAddr(const std::filesystem::path& portDirectory) {
    // In decimal, the ECP base after a tab: "888\t1912".
    std::ifstream in(portDirectory / "base-addr");
    ParportBaseAddr addresses;
    if (!(in >> addresses.base)) return std::nullopt;
    // A failed extraction can store 0, so the "none" value is set again.
    if (!(in >> addresses.ecp)) addresses.ecp = -1;
    return addresses;
}

std::vector<KernelParport> ListKernelParports(const std::filesystem::path& proc) {
    std::vector<std::pair<unsigned long, KernelParport>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(proc, error)) {
        const std::string name = entry.path().filename().string();
        const std::optional<unsigned long> number = PortNumber(name);
        if (!number) continue;
        const std::optional<ParportBaseAddr> addresses = ReadParportBaseAddr(entry.path());
        // The range check makes the narrowing to 16 bits below lossless.
        if (!addresses || addresses->base <= 0 || addresses->base > 0xffff) continue;
        found.push_back({*number, {name, static_cast<std::uint16_t>(addresses->base)}});
    }
    // By number, not by name: as text, "parport10" would come before "parport2".
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<KernelParport> ports;
    for (auto& [number, port] : found) ports.push_back(std::move(port));
    return ports;
}

std::optional<KernelParport> KernelParportAt(std::uint16_t base, const std::filesystem::path& proc) {
    for (const KernelParport& port : ListKernelParports(proc)) {
        if (port.base == base) return port;
    }
    return std::nullopt;
}

}  // namespace devices
