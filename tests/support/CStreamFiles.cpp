/*
 * Lends a callback a C stream, on disk or in memory, and takes care of closing it whether the
 * callback returns or throws. Failures come out as exceptions.
 */
#include "CStreamFiles.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace testing_support {

void WriteThroughCStream(const std::string& path, const CStreamWrite& write) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot create " + path);
    try {
        write(file.get());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("cannot write " + path + ": " + e.what());
    }
    // The error flag is read while the stream is still open. The close is checked as well, since
    // bytes still buffered are only written then, and release() keeps the unique_ptr from closing
    // twice.
    const bool flushed = std::ferror(file.get()) == 0;
    if (std::fclose(file.release()) != 0 || !flushed) throw std::runtime_error("cannot write " + path);
}

std::string BytesThroughCStream(const CStreamWrite& write) {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&bytes, &size);
    if (stream == nullptr) throw std::runtime_error("cannot open a stream in memory");
    try {
        write(stream);
    } catch (...) {
        std::fclose(stream);
        std::free(bytes);
        throw;
    }
    std::fclose(stream);  // sets `bytes` and `size` to all that was written
    std::string written(bytes, size);
    std::free(bytes);
    return written;
}

}  // namespace testing_support
