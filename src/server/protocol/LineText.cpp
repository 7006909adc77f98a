#include "server/protocol/LineText.h"

#include <optional>

namespace server {
namespace {

// The character that begins at `at`, and moves `at` past it; nullopt where no valid one begins.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;  // below it the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += length;
    return c;
}

std::optional<std::u32string> Utf8Text(std::string_view text) {
    std::u32string decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = NextCharacter(text, at);
        if (!c) return std::nullopt;
        decoded += *c;
    }
    return decoded;
}

std::u32string Latin1Text(std::string_view text) {
    std::u32string decoded;
    decoded.reserve(text.size());
    for (const char byte : text) decoded += static_cast<unsigned char>(byte);
    return decoded;
}

}  // namespace

LineEncoding EncodingOf(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        if (!NextCharacter(line, at)) return LineEncoding::Latin1;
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
