#pragma once
// A protocol line split into its tokens, as LCDd splits it: blanks (spaces, tabs) separate; "..." and
// {...} quote, each up to its own closing character, the other kind inside it taken as it is; a quote or
// brace may open in the middle of a token and carries on that token, a closing one ends it; a backslash
// takes the next character as it is, except \n, \t and \r, which stand for LF, tab and CR, inside
// quotes and outside. Braces do not nest: "{a {b} c}" is "a {b" and "c}".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// The tokens of `line` (without its LF), or nullopt for a line LCDd cannot parse: a quote or brace left
// open, a backslash at its end, or more than MaxLineTokens tokens. An empty or blank line has none.
std::optional<std::vector<std::string>> SplitLine(std::string_view line);

}  // namespace server
