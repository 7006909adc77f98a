#pragma once
// A number in a setting from the environment, as users write it for registers and addresses: decimal,
// or hexadecimal with 0x (0X); nothing else, not even a sign or a space. Leading zeros of a decimal
// number keep it decimal: "010" is ten.

#include <optional>
#include <string_view>

namespace runtime {

// nullopt for a text that is not such a number from 0 to `largest` (an empty text and "0x" alone
// included), however long the text is.
std::optional<unsigned> ParseSettingNumber(std::string_view text, unsigned largest);

// Whether `text` is written as such a number, however large: a refused one is then out of range, not
// misspelt.
bool IsSettingNumber(std::string_view text);

}  // namespace runtime
