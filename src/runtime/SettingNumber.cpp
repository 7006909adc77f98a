#include "runtime/SettingNumber.h"

namespace runtime {
namespace {

unsigned DigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return 16;  // not a digit in any base used here
}

}  // namespace

std::optional<unsigned> ParseSettingNumber(std::string_view text, unsigned largest) {
    unsigned base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    unsigned number = 0;
    for (const char c : text) {
        const unsigned digit = DigitValue(c);
        if (digit >= base) return std::nullopt;
        number = number * base + digit;
        if (number > largest) return std::nullopt;  // stops before the number can overflow
    }
    return number;
}

}  // namespace runtime
