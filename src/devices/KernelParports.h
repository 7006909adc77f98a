#pragma once
// The parallel ports the kernel's parport driver has found, as it lists them under
// /proc/sys/dev/parport: each port's name (parportN, whose ppdev node is /dev/parportN) and the I/O
// base address of its registers, the data register's.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace devices {

struct KernelParport {
    std::string name;    // "parport0"
    std::uint16_t base;  // 0x378
};

inline constexpr const char* KernelParportDirectory = "/proc/sys/dev/parport";

// The two numbers of a port's base-addr file as the kernel writes them: the base of its registers and
// that of its ECP registers, -1 where a port has none. nullopt when the file cannot be read.
struct ParportBaseAddr {
    long base = -1;
    long ecp = -1;
};
std::optional<ParportBaseAddr> ReadParportBaseAddr(const std::filesystem::path& portDirectory);

// Sorted by port number; ports without a readable I/O base (a USB adapter's, say) are left out.
std::vector<KernelParport> ListKernelParports(const std::filesystem::path& proc = KernelParportDirectory);

// The port whose base address is `base`, if the kernel lists one.
std::optional<KernelParport> KernelParportAt(std::uint16_t base,
                                             const std::filesystem::path& proc = KernelParportDirectory);


}  // namespace devices
