#include "runtime/Windows1252.h"

namespace runtime {
namespace {

// Unicode of the codes 0x80..0x9F, where Windows-1252 differs from Latin-1; 0 marks an unassigned code.
constexpr char32_t Row8And9[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

}  // namespace

std::uint8_t Windows1252Code(char32_t c) {
    // U+0080..U+009F are control characters in Unicode; their code slots hold other characters here.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
    for (int i = 0; i < 32; ++i) {
        if (Row8And9[i] != 0 && Row8And9[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    }
    return Windows1252NoCode;
}

}  // namespace runtime
