/*
 * Reads numbers from text in two ways, a lenient one that stops at the first odd character and a
 * strict one that must use up the whole text. Both pass white space and one sign through
 * SkipToDigits, gather a magnitude that saturates, and apply the sign last.
 */
#include "server/protocol/CNumbers.h"

namespace server {
namespace {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 36;  // a digit in no base
}

// Skips white space and reads a sign at `at`; true for a minus.
bool SkipToDigits(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsWhiteSpace(text[at])) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) return text[at++] == '-';
    return false;
}

}  // namespace

int LeadingNumber(std::string_view text) {
    std::size_t at = 0;
    const bool negative = SkipToDigits(text, at);
    int number = 0;
    for (; at < text.size() && DigitValue(text[at]) < 10; ++at) {
        number = number * 10 + DigitValue(text[at]);
        // Tested after each digit, so the product never passes 1000000 * 10 + 9, well within an
        // int.
        if (number > LargestLeadingNumber) {
            number = LargestLeadingNumber;
            break;
        }
    }
    return negative ? -number : number;
}

std::optional<long long> WholeNumber(std::string_view text) {
    constexpr long long largest = 1'000'000'000'000'000'000;
    std::size_t at = 0;
    const bool negative = SkipToDigits(text, at);
    int base = 10;
    if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") {
        // strtol reads "0x" without a hexadecimal digit after it as the number 0 followed by "x".
        if (at + 2 < text.size() && DigitValue(text[at + 2]) < 16) {
            base = 16;
            at += 2;
        }
    } else if (at < text.size() && text[at] == '0') {
        // The 0 itself stays to be read as a digit: "0" is 0, "010" is 8, and "09" stops at the 9
        // and is refused.
        base = 8;
    }
    const std::size_t first = at;
    long long number = 0;
    for (; at < text.size() && DigitValue(text[at]) < base; ++at) {
        const int digit = DigitValue(text[at]);
        // Compares before multiplying, so nothing overflows; once at the largest, further digits
        // keep it there.
        number = number > (largest - digit) / base ? largest : number * base + digit;
    }
    if (at == first || at != text.size()) return std::nullopt;
    return negative ? -number : number;
}

bool StartsWithDigit(std::string_view text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

}  // namespace server
