#pragma once
// Reading UTF-8 a character at a time, strictly: what a command line or a client's line holds is taken
// as UTF-8 only where every byte of it is.

#include <cstddef>
#include <optional>
#include <string_view>

namespace runtime {

// The character that begins at `at` in `text` (at < text.size()), and moves `at` past it; nullopt,
// with `at` unmoved, for a byte that begins no character: a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate, or a value beyond U+10FFFF.
std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at);

}  // namespace runtime
