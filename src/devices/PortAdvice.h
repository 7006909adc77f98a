#pragma once
// What the user can do about a port that cannot be had, worded once: the devices' errors and lcdtool's
// survey of the ports give the same advice for the same cause.

namespace devices {

// No /dev/parport* or no ppdev: the kernel's drivers for the PC's port and for access to it from programs.
inline constexpr const char* LoadPortDrivers = "modprobe parport_pc ppdev";
// The printer driver lp holds the port (EBUSY, ENXIO) or may take it.
inline constexpr const char* UnloadPrinterDriver = "modprobe -r lp, or blacklist lp";
// The node belongs to group lp.
inline constexpr const char* JoinPortGroup = "adduser $USER lp, then log in again";

}  // namespace devices

namespace devices {

// The commands of that advice alone, for a window that words the rest in its own language.
inline constexpr const char* UnloadPrinterDriverCommand = "modprobe -r lp";
inline constexpr const char* BlacklistPrinterDriverLine = "blacklist lp";
inline constexpr const char* JoinPortGroupCommand = "adduser $USER lp";

}  // namespace devices
