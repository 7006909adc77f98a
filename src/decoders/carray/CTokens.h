#pragma once
// C source text read a token at a time, as far as XBM files and C arrays need it: their #defines, the
// declaration and the numbers of the initialiser. Comments (/* */ and //) count as a blank.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace decoders::carray {

class CTokens {
public:
    explicit CTokens(std::istream& in) : in_(in) {}
    // The next token: a word of letters, digits and underscores (a name or a number), or one other
    // character ('#', '=', '{', ',', ...); empty at the end of the text. Throws InvalidPicture for a
    // word longer than any the formats have, which only a damaged file holds, and for a comment that
    // never ends.
    std::string Next();

private:
    int Get();  // the next character, a comment as one blank; EOF at the end
    int Peek();

    std::istream& in_;
};

// `token` as a C integer constant: decimal, octal with a leading 0, or hexadecimal with 0x; nullopt
// for anything else (a suffix, a sign) or a value above `most` (below 2^56).
std::optional<std::uint64_t> NumberOf(const std::string& token, std::uint64_t most);

// The next token, which must be a number up to `most`; throws InvalidPicture otherwise.
std::uint64_t NextNumber(CTokens& tokens, std::uint64_t most);

}  // namespace decoders::carray
