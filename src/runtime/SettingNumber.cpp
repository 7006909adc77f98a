#include "runtime/SettingNumber.h"

namespace runtime {
namespace {

unsigned DigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return 16;  // not a digit in any base used here
}

// 16 after a 0x, which it takes off `text`; else 10.
unsigned BaseOf(std::string_view& text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        return 16;
    }
    return 10;
}

}  // namespace

bool IsSettingNumber(std::string_view text) {
    const unsigned base = BaseOf(text);
    if (text.empty()) return false;
    for (const char c : text) {
        if (DigitValue(c) >= base) return false;
    }
    return true;
}

std::optional<unsigned> ParseSettingNumber(std::string_view text, unsigned largest) {
    const unsigned base = BaseOf(text);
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
