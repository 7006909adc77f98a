#include "devices/TraceFileOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "devices/FifoReaderWait.h"

namespace devices {
namespace {

bool IsFifo(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// 0 when a file named `path` could be created, else the errno its creation would meet.
int CreationRefusal(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    // With the rights the creation would be done with, the effective ones.
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace

TraceFileOpening::TraceFileOpening(std::string path, const char* kind) : path_(std::move(path)), kind_(kind) {
    // Without O_NONBLOCK a FIFO's open would wait for a reader unannounced; with it, it fails with ENXIO,
    // and only where this process may write the FIFO.
    fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ >= 0) return;
    if (errno == ENXIO && IsFifo(path_)) {
        state_ = State::FifoWithoutReader;
        return;
    }
    if (errno != ENOENT) Refuse(errno);
    if (const int error = CreationRefusal(path_); error != 0) Refuse(error);
    state_ = State::Missing;
}

TraceFileOpening::~TraceFileOpening() {
    if (fd_ >= 0) close(fd_);
}

TraceFileOpening::TraceFileOpening(TraceFileOpening&& other) noexcept
    : path_(std::move(other.path_)),
      kind_(other.kind_),
      state_(other.state_),
      fd_(std::exchange(other.fd_, -1)),
      created_(std::exchange(other.created_, false)) {}

void TraceFileOpening::Refuse(int error) const {
    throw std::runtime_error(std::string("cannot create ") + kind_ + ' ' + path_ + ": " + std::strerror(error));
}

void TraceFileOpening::WaitForReader() {
    fd_ = WaitForFifoReader(path_, kind_);
    if (fd_ < 0) Refuse(errno);
}

void TraceFileOpening::Create() {
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
        created_ = true;
        return;
    }
    // Made by another program since the check (or a symbolic link to a file yet to be made): as an
    // existing file, it is truncated with the others.
    if (errno == EEXIST) fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) Refuse(errno);
}

void TraceFileOpening::RemoveIfCreated() {
    if (!created_) return;
    close(fd_);
    fd_ = -1;
    unlink(path_.c_str());
    created_ = false;
}

void TraceFileOpening::Truncate() {
    struct stat status {};
    // A FIFO or a device has nothing to truncate, as O_TRUNC would have left it alone.
    if (!created_ && fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd_, 0) != 0) Refuse(errno);
    // A full pipe makes a write wait for its reader, rather than fail.
    if (const int flags = fcntl(fd_, F_GETFL); flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    state_ = State::Done;
}

int TraceFileOpening::TakeDescriptor() {
    if (state_ != State::Done) throw std::logic_error("trace file " + path_ + " taken before it was opened");
    return std::exchange(fd_, -1);
}

void OpenTraceFiles(std::vector<TraceFileOpening>& files) {
    for (TraceFileOpening& file : files) {
        if (file.state_ == TraceFileOpening::State::FifoWithoutReader) file.WaitForReader();
    }
    try {
        for (TraceFileOpening& file : files) {
            if (file.state_ == TraceFileOpening::State::Missing) file.Create();
        }
        for (TraceFileOpening& file : files) file.Truncate();
    } catch (...) {
        for (TraceFileOpening& file : files) file.RemoveIfCreated();
        throw;
    }
}

TraceFileOpening OpenTraceFile(const std::string& path, const char* kind) {
    std::vector<TraceFileOpening> files;
    files.emplace_back(path, kind);
    OpenTraceFiles(files);
    return std::move(files.front());
}

}  // namespace devices
