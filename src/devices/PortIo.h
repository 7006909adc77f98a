#pragma once
// Stand-in for the PC's byte-wide port output instruction.
//
// The system writes bytes to an I/O address, exactly as it would with `out dx, al`. Which device
// answers at that address (a real parallel port through ppdev, the emulator, a trace file) is chosen
// once at start-up and installed here. Writing to an address where nothing is installed is a
// programming error and fails loudly instead of silently writing nowhere.

#include <cstdint>

namespace devices {

// A device that takes the bytes written to one I/O address.
class PortDevice {
public:
    virtual ~PortDevice() = default;
    // Takes one byte. Throws PrivilegedInstruction when the operating system refuses the write.
    virtual void Write(std::uint8_t value) = 0;
    // Makes every byte written so far visible outside the process (a trace file, for example).
    virtual void Flush() {}
    // False once the device has lost a byte it took, so that what it passed on is incomplete (a trace
    // file that stopped taking bytes). A refused write is no loss: Write says so by throwing.
    virtual bool KeptEveryByte() const { return true; }
};

// Routes writes to `address` to `device` (not owned; it must outlive every write). nullptr removes it.
void InstallPortDevice(std::uint16_t address, PortDevice* device);

// The port output instruction: one byte to one I/O address.
void PortWrite(std::uint16_t address, std::uint8_t value);

// Flushes the installed device, if any.
void FlushPorts();

// Whether the installed device, if any, has kept every byte written to it so far.
bool PortsKeptEveryByte();

}  // namespace devices
