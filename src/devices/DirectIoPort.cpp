/*
 * Writes bytes to a parallel port with the processor's output instruction. Construction looks the
 * address up among the kernel's ports and finds the ppdev node used for the claim. The first Write
 * claims the port and then asks for access; later ones go straight to Output. A refusal undoes the
 * claim and is reported both on stderr and as an exception.
 */
#include "devices/DirectIoPort.h"
#include "devices/PortAdvice.h"

#include <cerrno>
#include <iostream>
#include <stdexcept>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define LCD_HAS_PORT_INSTRUCTIONS 1
#endif

#include "devices/PrivilegedInstruction.h"
#include "runtime/Hex.h"
#include "runtime/ProgramName.h"

namespace devices {
namespace {

// Throws for an address that is not listed, so no DirectIoPort exists for one; the message names
// the ports that would do.
std::string NodeOf(std::uint16_t address, const DirectIoPlaces& places) {
    const std::vector<KernelParport> ports = ListKernelParports(places.parports);
    for (const KernelParport& port : ports) {
        if (port.base == address) return (places.dev / port.name).string();
    }
    std::string listed;
    for (const KernelParport& port : ports) {
        listed += (listed.empty() ? "" : ", ") + runtime::HexAddress(port.base) + " (" + (places.dev / port.name).string() + ")";
    }
    throw std::runtime_error(
        "io:" + runtime::HexAddress(address) + ": no parallel port has this base address; " +
        (listed.empty() ? std::string("the kernel lists none (") + LoadPortDrivers + ")" : "the kernel lists " + listed));
}

// 0, or the errno of the kernel's refusal of the one address.
int RequestAccess(std::uint16_t address, bool on) {
#ifdef LCD_HAS_PORT_INSTRUCTIONS
    return ioperm(address, 1, on ? 1 : 0) == 0 ? 0 : errno;
#else
    (void)address;
    (void)on;
    // DirectIoRefusal turns this code into the message that the machine has no direct port access.
    return ENOSYS;
#endif
}

// Needs a successful RequestAccess first: without the right, the instruction faults instead of
// returning an error.
void Output(std::uint16_t address, std::uint8_t value) {
#ifdef LCD_HAS_PORT_INSTRUCTIONS
    outb(value, address);
#else
    (void)address;
    (void)value;
#endif
}

}  // namespace

// claim_ is built from node_, so node_ must stay declared before it in the class.
DirectIoPort::DirectIoPort(std::uint16_t address, const DirectIoPlaces& places)
    : address_(address), node_(NodeOf(address, places)), lockdown_(places.lockdown), claim_(node_) {}

DirectIoPort::~DirectIoPort() {
    if (permitted_) RequestAccess(address_, false);
    // The claim goes with claim_, after the right: nobody else may write the port while this process can.
}

void DirectIoPort::Write(std::uint8_t value) {
    if (!permitted_) {
        claim_.Acquire();
        if (const int error = RequestAccess(address_, true); error != 0) {
            // Gives the port back, so that a failed attempt does not keep others, ppdev users
            // included, from it.
            claim_.Release();
            const std::string lockdown = ActiveLockdown(lockdown_);
            const std::string details = "io:" + runtime::HexAddress(address_) + ": ioperm: " +
                                        DirectIoRefusal(error, lockdown, node_);
            std::cerr << runtime::ProgramName() << ": " << details << '\n';
            throw PrivilegedInstruction(details, {PortRefusal{.device = "io:" + runtime::HexAddress(address_),
                                                              .step = PortRefusal::Step::DirectAccess,
                                                              .error = error,
                                                              .lockdown = lockdown,
                                                              .ppdevNode = node_}});
        }
        // Set only after the kernel agreed, so a failed attempt leaves the next Write to start
        // over with the claim.
        permitted_ = true;
    }
    Output(address_, value);
}

}  // namespace devices
