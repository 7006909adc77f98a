/*
 * Splits C text into words and single characters and turns words into bounded numbers. Next takes
 * the first character of a token through Get, which reads a comment as a blank, and the rest of a
 * word straight from the stream, as a slash ends the word anyway. One character of lookahead is
 * enough, so each call goes on right after the previous token.
 */
#include "decoders/carray/CTokens.h"

#include "decoders/PictureFileError.h"

namespace decoders::carray {
namespace {

// Longer than any name or number of a picture file: an identifier of a megabyte is no header.
constexpr std::size_t LongestWord = 256;

bool InWord(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool Blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// 99 is above every base, so NumberOf refuses a stray letter with the same test as an 8 in an
// octal number.
int DigitOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

int CTokens::Peek() { return in_.peek(); }

int CTokens::Get() {
    const int c = in_.get();
    if (c != '/') return c;
    if (Peek() == '/') {
        for (int d = in_.get(); d != '\n' && d != std::istream::traits_type::eof(); d = in_.get()) {
        }
        return ' ';
    }
    if (Peek() == '*') {
        // The opening star is taken first, so that it cannot also serve as the closing one.
        in_.get();
        for (int d = in_.get(), last = 0; !(last == '*' && d == '/'); last = d, d = in_.get()) {
            if (d == std::istream::traits_type::eof()) throw InvalidPicture();
        }
        return ' ';
    }
    return c;
}

std::string CTokens::Next() {
    int c = Get();
    while (Blank(c)) c = Get();
    if (c == std::istream::traits_type::eof()) return {};
    std::string token(1, static_cast<char>(c));
    if (!InWord(c)) return token;
    while (InWord(Peek())) {
        if (token.size() == LongestWord) throw InvalidPicture();
        token += static_cast<char>(in_.get());
    }
    return token;
}

std::optional<std::uint64_t> NumberOf(const std::string& token, std::uint64_t most) {
    if (token.empty() || token[0] < '0' || token[0] > '9') return std::nullopt;
    int base = 10;
    std::size_t start = 0;
    // A bare 0x is too short for this branch and fails as octal, at the x.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        start = 2;
    } else if (token.size() > 1 && token[0] == '0') {
        base = 8;
        start = 1;
    }
    std::uint64_t value = 0;
    for (std::size_t i = start; i < token.size(); ++i) {
        const int digit = DigitOf(token[i]);
        if (digit >= base) return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Tested at each digit, so the product cannot overflow: with most at 255, 0x1F4 goes 1,
        // 31, 500 and is refused.
        if (value > most) return std::nullopt;
    }
    return value;
}

std::uint64_t NextNumber(CTokens& tokens, std::uint64_t most) {
    const std::optional<std::uint64_t> number = NumberOf(tokens.Next(), most);
    if (!number) throw InvalidPicture();
    return *number;
}

}  // namespace decoders::carray
