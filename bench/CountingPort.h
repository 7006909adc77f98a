#pragma once
// A port device that only counts the writes and folds their values together, so that the compiler
// cannot drop them: what is measured is the program's own work per port write.

#include <cstdint>

#include "devices/PortIo.h"
#include "display/PortLines.h"

class CountingPort final : public devices::PortDevice {
public:
    void Write(std::uint8_t value) override {
        ++writes;
        fold = (fold << 1 | fold >> 63) ^ value;
    }
    std::uint64_t writes = 0;
    std::uint64_t fold = 0;
};

// The device installed whenever no benchmark has its own, so that the window's handlers and the exit
// procedure always find one. Never destroyed: the exit procedure writes to it after main.
inline CountingPort& StandingPort() {
    static CountingPort* port = new CountingPort;
    return *port;
}

// Installs `device` for as long as it lives, then the standing device again.
class InstalledPort {
public:
    explicit InstalledPort(devices::PortDevice& device) { devices::InstallPortDevice(LptDataPort, &device); }
    ~InstalledPort() { devices::InstallPortDevice(LptDataPort, &StandingPort()); }
    InstalledPort(const InstalledPort&) = delete;
    InstalledPort& operator=(const InstalledPort&) = delete;
};
