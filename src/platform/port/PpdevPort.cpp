/*
 * Sends bytes to a parallel port through the ppdev driver. The first Write opens and claims the
 * node, and later ones reuse the descriptor until Close releases it. A failing step goes through
 * Fail, which closes, reports and throws, so the next Write starts again with open.
 */
#include "platform/port/PpdevPort.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/port/PrivilegedInstruction.h"

namespace platform {

PpdevPort::PpdevPort(std::string path) : path_(std::move(path)) {}

PpdevPort::~PpdevPort() { Close(); }

void PpdevPort::Close() {
    if (fd_ < 0) return;
    // The release needs the descriptor still open, so it precedes close.
    ioctl(fd_, PPRELEASE);
    close(fd_);
    fd_ = -1;
}

// Never returns normally, which Write relies on. The error arrives as an argument because the
// calls in Close may overwrite errno.
void PpdevPort::Fail(const char* step, int error) {
    Close();
    std::cerr << "Project1: " << path_ << ": " << step << ": " << std::strerror(error);
    if (const std::string hint = PpdevHint(error); !hint.empty()) std::cerr << " (" << hint << ")";
    std::cerr << '\n';
    throw PrivilegedInstruction();
}

void PpdevPort::Write(std::uint8_t value) {
    if (fd_ < 0) {
        fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) Fail("open", errno);
        if (ioctl(fd_, PPCLAIM) != 0) Fail("claim (PPCLAIM)", errno);
    }
    if (ioctl(fd_, PPWDATA, &value) != 0) Fail("write (PPWDATA)", errno);
}

std::string PpdevHint(int error) {
    switch (error) {
        case ENOENT: return "no parallel port or ppdev not loaded: modprobe parport_pc ppdev";
        case EACCES:
        case EPERM: return "no access: adduser $USER lp, then log in again";
        case EBUSY:
        case ENXIO: return "another driver holds the port, usually the printer driver: rmmod lp";
        case ENOTTY:
        case EINVAL: return "not a ppdev parallel port node";
        default: return {};
    }
}

}  // namespace platform
