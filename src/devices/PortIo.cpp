/*
 * Holds a single slot pairing an I/O address with a device, and sends writes, flushes and the loss
 * query through it. Installing replaces the whole pair, so one address at most answers at a time.
 */
#include "devices/PortIo.h"

#include <stdexcept>
#include <string>

namespace devices {
namespace {

struct Installed {
    std::uint16_t address = 0;
    PortDevice* device = nullptr;
};

// Initialised before any code runs (no guard on the way of every write).
constinit Installed installed{};

Installed& Current() { return installed; }

}  // namespace

void InstallPortDevice(std::uint16_t address, PortDevice* device) {
    Current() = Installed{address, device};
}

void PortWrite(std::uint16_t address, std::uint8_t value) {
    Installed& installed = Current();
    if (installed.device == nullptr || installed.address != address) {
        throw std::logic_error("no port device installed at I/O address " + std::to_string(address));
    }
    installed.device->Write(value);
}

void FlushPorts() {
    if (Installed& installed = Current(); installed.device != nullptr) installed.device->Flush();
}

bool PortsKeptEveryByte() {
    const Installed& installed = Current();
    // With nothing installed no byte can have been lost, as PortWrite throws instead of taking it.
    return installed.device == nullptr || installed.device->KeptEveryByte();
}

}  // namespace devices
