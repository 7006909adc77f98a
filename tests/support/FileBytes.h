#pragma once
// A file's bytes read and written whole, and a command of the tests' tools run without its chatter.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Whether `command` ran and ended with status 0.
inline bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace testing_support
