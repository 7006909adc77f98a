/*
 * Walks the text byte by byte and tries three rules in order: a named escape, a hex escape for the
 * remaining ASCII controls, and a pair of hex escapes for a two-byte C1 control. What matches none
 * is copied, so multi-byte UTF-8 letters pass through unchanged.
 */
#include "runtime/EscapedForMessage.h"

namespace runtime {
namespace {

void AppendHex(std::string& out, unsigned char byte) {
    constexpr const char* Digits = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0F];
}

const char* NamedEscape(unsigned char byte) {
    switch (byte) {
        case '\a': return "\\a";
        case '\b': return "\\b";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\v': return "\\v";
        case '\f': return "\\f";
        case '\r': return "\\r";
        case '\\': return "\\\\";
        case '"': return "\\\"";
        default: return nullptr;
    }
}

// The lead byte of U+0080..U+009F in UTF-8, followed by its continuation byte.
bool IsC1Control(std::string_view text, std::size_t at) {
    // A 0xC2 that ends the text has no byte after it to look at, so it counts as no control and is
    // copied.
    if (static_cast<unsigned char>(text[at]) != 0xC2 || at + 1 >= text.size()) return false;
    const auto next = static_cast<unsigned char>(text[at + 1]);
    return next >= 0x80 && next <= 0x9F;
}

}  // namespace

std::string EscapedForMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (const char* named = NamedEscape(byte)) {
            out += named;
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendHex(out, byte);
        } else if (IsC1Control(text, i)) {
            AppendHex(out, byte);
            // The increment consumes the continuation byte, which the loop would otherwise visit
            // again and copy raw: C2 9B becomes \xc2\x9b.
            AppendHex(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace runtime
