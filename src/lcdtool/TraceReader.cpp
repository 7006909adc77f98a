#include "lcdtool/TraceReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lcdtool {
namespace {

constexpr std::size_t PieceSize = 64 * 1024;

}  // namespace

TraceReader::TraceReader(const std::string& path) : path_(path) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer; O_NOCTTY keeps a terminal from becoming
    // the program's own. A regular file's reads wait as usual whatever the flag says.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) throw std::runtime_error(path + ": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        const int error = errno;
        ::close(descriptor_);
        throw std::runtime_error(path + ": " + std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        throw std::runtime_error(path + ": not a regular file");
    }
    buffer_.resize(PieceSize);
}

TraceReader::~TraceReader() { ::close(descriptor_); }

std::span<const std::uint8_t> TraceReader::Next() {
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer_.data(), buffer_.size());
        if (count >= 0) return {buffer_.data(), static_cast<std::size_t>(count)};
        if (errno != EINTR) throw std::runtime_error(path_ + ": cannot be read: " + std::strerror(errno));
    }
}

}  // namespace lcdtool
