#pragma once
// Whether the io:ADDR device could work here: it asks ioperm for the port's registers, which the kernel
// grants only to a process with CAP_SYS_RAWIO and never under lockdown (integrity or confidentiality).

#include <filesystem>
#include <string>

namespace devices {

// `sys` and `proc` are /sys and /proc on a real system; `address` as the device takes it ("0x378").
// "direct I/O (io:0x378): possible", or "... not possible: WHY".
std::string DirectIoLine(const std::filesystem::path& sys, const std::filesystem::path& proc,
                         const std::string& address);

}  // namespace devices
