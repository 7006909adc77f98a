#pragma once
// Hexadecimal as the program's lines write it: I/O addresses as 0x378, the bytes of the wire as F8.

#include <cstdint>
#include <string>

namespace runtime {

std::string HexAddress(std::uint64_t address);  // "0x378": lower case, with 0x, no leading zeros
std::string HexByte(std::uint8_t byte);         // "F8", "0A": two digits, upper case

}  // namespace runtime
