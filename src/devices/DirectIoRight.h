#pragma once
// Why the kernel refuses a process direct access to an I/O port (ioperm), and what helps. Two things
// stand in the way: the right itself (CAP_SYS_RAWIO, which root has) and the kernel's lockdown, which
// forbids the access even to root once it is in force (integrity or confidentiality; Secure Boot turns
// it on in many distributions' kernels).

#include <filesystem>
#include <string>

namespace devices {

inline constexpr const char* LockdownFile = "/sys/kernel/security/lockdown";

// The lockdown in force, as the kernel marks it in `file` ("[none] integrity confidentiality"):
// "none", "integrity" or "confidentiality"; empty when the file cannot be read (no lockdown support,
// securityfs not mounted).
std::string ActiveLockdown(const std::filesystem::path& file = LockdownFile);

// The reason and what helps for an ioperm that failed with `error`, given the lockdown in force;
// `ppdevNode` is the port's own node, the way that needs no such right.
std::string DirectIoRefusal(int error, const std::string& lockdown, const std::string& ppdevNode);

}  // namespace devices
