#pragma once
// A picture file opened for reading, and only if it is a regular file. A name may stand for a FIFO, a
// device such as /dev/zero, or a folder, directly or through a symbolic link; reading one of those
// would wait for a writer that never comes, or never end, or give nothing at all. Opening never waits,
// and the kind is judged on the opened file itself, so a name that is swapped for something else
// between a look at it and the open cannot slip through.

#include <cstdint>
#include <string>

namespace decoders {

class RegularFile {
public:
    // Opens `path`, following symbolic links. IsOpen() is false when it does not exist, may not be read
    // or is not a regular file.
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    // Blocking reads from the start of the file; it stays owned by this object.
    int Descriptor() const { return descriptor_; }
    std::uint64_t Size() const { return size_; }

private:
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace decoders
