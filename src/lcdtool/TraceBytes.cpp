/*
 * Loads a file into memory as raw bytes, throwing when it cannot be opened or a read fails; an
 * empty file gives an empty vector.
 */
#include "lcdtool/TraceBytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lcdtool {

std::vector<std::uint8_t> ReadTrace(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    if (file.bad()) throw std::runtime_error(path + ": cannot be read");
    return bytes;
}

}  // namespace lcdtool
