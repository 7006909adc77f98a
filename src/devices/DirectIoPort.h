#pragma once
// A parallel port's data register written directly with the processor's port output instruction, at
// the port's own speed (about a microsecond a write on an ISA or LPC port, where each write through
// ppdev is a system call).
//
// Writing to an arbitrary I/O address could reach any device of the machine, so only an address that
// the kernel lists as a parallel port's base is taken, and that port is claimed through its ppdev node
// for as long as the device lives, so that no other driver or program writes it meanwhile. The right
// to the one address is asked for (ioperm) on the first write, after the claim; when the kernel
// refuses, the write raises PrivilegedInstruction, whose details say why (the right CAP_SYS_RAWIO
// missing, the kernel's lockdown) and that ppdev needs neither. The next write tries again.

#include <cstdint>
#include <filesystem>
#include <string>

#include "devices/DirectIoRight.h"
#include "devices/KernelParports.h"
#include "devices/PortIo.h"
#include "devices/PpdevPort.h"

namespace devices {

struct DirectIoPlaces {
    std::filesystem::path parports = KernelParportDirectory;
    std::filesystem::path dev = "/dev";
    std::filesystem::path lockdown = LockdownFile;
};

class DirectIoPort final : public PortDevice {
public:
    // Throws std::runtime_error when the kernel lists no parallel port with base address `address`.
    explicit DirectIoPort(std::uint16_t address, const DirectIoPlaces& places = {});
    ~DirectIoPort() override;
    DirectIoPort(const DirectIoPort&) = delete;
    DirectIoPort& operator=(const DirectIoPort&) = delete;

    void Write(std::uint8_t value) override;

    // The claimed port's ppdev node, /dev/parportN.
    const std::string& Node() const { return node_; }

private:
    std::uint16_t address_;
    std::string node_;
    std::filesystem::path lockdown_;
    PpdevPort claim_;
    bool permitted_ = false;
};

}  // namespace devices
