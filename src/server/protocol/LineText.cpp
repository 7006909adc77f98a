/*
 * Picks one encoding for a whole line, then decodes its tokens by it. Both steps walk the bytes
 * with NextUtf8Character, which moves `at` past each character it reads.
 */
#include "server/protocol/LineText.h"

#include <optional>

#include "runtime/Utf8.h"

namespace server {
namespace {

std::optional<std::u32string> Utf8Text(std::string_view text) {
    std::u32string decoded;
    // Enough for the worst case, as a character takes at least one byte.
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = runtime::NextUtf8Character(text, at);
        if (!c) return std::nullopt;
        decoded += *c;
    }
    return decoded;
}

std::u32string Latin1Text(std::string_view text) {
    std::u32string decoded;
    decoded.reserve(text.size());
    // Through unsigned char, because a signed char would turn byte 0xE9 into a huge value instead
    // of U+00E9.
    for (const char byte : text) decoded += static_cast<unsigned char>(byte);
    return decoded;
}

}  // namespace

LineEncoding EncodingOf(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        if (!runtime::NextUtf8Character(line, at)) return LineEncoding::Latin1;
    }
    return LineEncoding::Utf8;
}

std::u32string DecodedText(std::string_view text, LineEncoding encoding) {
    if (encoding == LineEncoding::Utf8) {
        if (std::optional<std::u32string> decoded = Utf8Text(text)) return *decoded;
    }
    return Latin1Text(text);
}

}  // namespace server
