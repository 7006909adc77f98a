#pragma once
// Numbers in arguments, read the ways LCDd reads them, so that a client gets the same answer from this
// server as from LCDd: most fields take what C's atoi takes (a number at the start, anything after it
// ignored, 0 without one); "output", "sleep" and the menu options take a whole number as C's strtol in
// base 0 reads it (decimal, 0x hexadecimal, 0 octal) and refuse anything left after it. Unlike C's
// functions these never overflow: a number beyond the range saturates.

#include <optional>
#include <string_view>

namespace server {

// The largest magnitude LeadingNumber gives: far past the display, small enough to add to another.
inline constexpr int LargestLeadingNumber = 1'000'000;

// atoi: leading white space, a sign, the decimal digits that follow; 0 without digits.
int LeadingNumber(std::string_view text);

// strtol(text, &end, 0) that must reach the end of the text: nullopt for no digits at all or anything
// after them.
std::optional<long long> WholeNumber(std::string_view text);

// Whether the first character is a decimal digit: LCDd's test of a coordinate, so "-1" is no coordinate
// but "1x" is 1.
bool StartsWithDigit(std::string_view text);

}  // namespace server
