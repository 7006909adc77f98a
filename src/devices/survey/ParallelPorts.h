#pragma once
// The parallel ports that ppdev offers (/dev/parportN), with their base address and modes as the kernel
// lists them under /proc/sys/dev/parport, whether this user may open them, and which driver holds them.
// Read from the kernel's files only: listing a port never claims it.

#include <filesystem>
#include <string>
#include <vector>

namespace devices {

struct ParallelPort {
    std::string name;      // "parport0"
    std::string baseAddr;  // "0x378" or "0x378, ECP 0x778"; empty when the kernel lists none
    std::string modes;     // "PCSPP,TRISTATE,EPP,ECP"; empty when the kernel lists none
    bool usable = false;   // open(O_RDWR) would be allowed
    std::string why;       // when not usable: the reason and what helps
    std::string active;    // the device holding the port ("lp", "parport0") or "none"; empty when unknown
    std::vector<std::string> devices;  // the devices registered on the port, sorted
};

// `dev` and `proc` are /dev and /proc/sys/dev/parport on a real system. Sorted by name.
std::vector<ParallelPort> ListParallelPorts(const std::filesystem::path& dev, const std::filesystem::path& proc);

// One line for a port: "parport0  base 0x378  modes PCSPP,EPP  usable" or "... not usable: WHY".
std::string PortLine(const ParallelPort& port);

// Who holds the port and what to do about it, indented under its PortLine: "  free",
// "  held by lp (the printer driver): ...". Empty when the kernel does not say.
std::string HolderLine(const ParallelPort& port);

}  // namespace devices
