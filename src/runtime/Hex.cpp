/*
 * Formats through snprintf into fixed buffers: 24 bytes hold 0x, up to 16 digits and the
 * terminator, 3 hold two digits and theirs.
 */
#include "runtime/Hex.h"

#include <cstdio>

namespace runtime {

std::string HexAddress(std::uint64_t address) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(address));
    return text;
}

std::string HexByte(std::uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

}  // namespace runtime
