#pragma once
// What `lcdtool ports` says: each parallel port and who holds it, the USB printer adapters that cannot
// stand in for one, and whether the io: device could write the port's register directly.

#include <filesystem>
#include <string>
#include <vector>

namespace devices {

// Where the system's files are; a test puts made-up ones elsewhere.
struct SystemRoots {
    std::filesystem::path dev = "/dev";
    std::filesystem::path proc = "/proc";
    std::filesystem::path sys = "/sys";
};

struct PortsReport {
    std::vector<std::string> lines;
    bool usable = false;  // a /dev/parport* this user may open
};

PortsReport ReportPorts(const SystemRoots& roots);

}  // namespace devices
