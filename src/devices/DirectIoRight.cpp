/*
 * Finds the active lockdown mode and words the explanation for a refused ioperm, which depends on
 * that mode and on the error code.
 */
#include "devices/DirectIoRight.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace devices {

std::string ActiveLockdown(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word;
    while (in >> word) {
        // The brackets are cut off: "[integrity]" gives "integrity".
        if (word.size() > 2 && word.front() == '[' && word.back() == ']') return word.substr(1, word.size() - 2);
    }
    return {};
}

std::string DirectIoRefusal(int error, const std::string& lockdown, const std::string& ppdevNode) {
    const std::string instead = "use ppdev:" + ppdevNode + " instead";
    const std::string reason = std::strerror(error);
    // Tested before the plain EPERM case, whose advice to run as root would not help under a
    // lockdown.
    if (error == EPERM && !lockdown.empty() && lockdown != "none") {
        return reason + " (the kernel's lockdown (" + lockdown + ") forbids direct port access, even to root; " +
               instead + ")";
    }
    if (error == EPERM) {
        return reason + " (direct port access needs the right CAP_SYS_RAWIO: run the program as root, or " +
               instead + ")";
    }
    if (error == ENOSYS) return reason + " (this machine has no direct port access; " + instead + ")";
    return reason;
}

}  // namespace devices
