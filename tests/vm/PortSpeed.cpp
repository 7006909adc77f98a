// How fast each way to the port writes, measured in one run in the virtual PC: the ppdev device (an
// ioctl a write), the io: device (the port instruction behind the device interface) and a bare loop of
// the port instruction, the port's own limit. Prints "speed NAME WRITES_PER_SECOND" for each, and the
// ratios to the bare loop. The figures are the virtual PC's, whose port is emulated: real ports are
// slower per write (about 1 us on ISA/LPC), so the ratios are what carries over, not the rates.
//
// Usage: PortSpeed NODE ADDRESS WRITES   (e.g. PortSpeed /dev/parport0 0x378 20000)

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "devices/DirectIoPort.h"
#include "devices/PortIo.h"
#include "devices/PpdevPort.h"

namespace {

// The pattern of a byte's clock pulses, so that every write changes the lines as the display link's do.
std::uint8_t Pattern(long i) { return static_cast<std::uint8_t>((i & 1) ? 0x1f : 0x1e); }

template <class Write>
double WritesPerSecond(long writes, Write write) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < writes; ++i) write(Pattern(i));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return static_cast<double>(writes) / took.count();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: PortSpeed NODE ADDRESS WRITES\n");
        return 2;
    }
    const std::string node = argv[1];
    const auto address = static_cast<std::uint16_t>(std::strtoul(argv[2], nullptr, 0));
    const long writes = std::strtol(argv[3], nullptr, 10);
    try {
        double ppdev = 0;
        {
            devices::PpdevPort port(node);
            port.Write(0x00);
            ppdev = WritesPerSecond(writes, [&](std::uint8_t v) { port.Write(v); });
        }
        devices::DirectIoPort port(address);
        port.Write(0x00);  // claims the port and gets the right to its address, for the bare loop too
        const double io = WritesPerSecond(writes, [&](std::uint8_t v) { port.Write(v); });
#if defined(__x86_64__) || defined(__i386__)
        const double bare = WritesPerSecond(writes, [&](std::uint8_t v) { outb(v, address); });
#else
        const double bare = 0;
        throw std::runtime_error("this machine has no port instruction");
#endif
        std::printf("speed ppdev %.0f\nspeed io %.0f\nspeed outb %.0f\n", ppdev, io, bare);
        std::printf("ratio ppdev/outb %.3f\nratio io/outb %.3f\n", ppdev / bare, io / bare);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "PortSpeed: %s\n", error.what());
        return 1;
    }
}
