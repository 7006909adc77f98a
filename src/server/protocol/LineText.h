#pragma once
// How the texts of a line are read into code points. Clients send ISO-8859-1, as LCDd's own display
// drivers take it, and some send UTF-8; a line that is valid UTF-8 is read as UTF-8 (plain ASCII reads
// the same either way), any other as ISO-8859-1, whose every byte is a character. The choice is made
// once for the whole line, so that a text never mixes the two.

#include <string>
#include <string_view>

namespace server {

enum class LineEncoding { Utf8, Latin1 };

// Utf8 for a line whose bytes are all valid UTF-8 (no stray continuation byte, no sequence cut short,
// no overlong form, no surrogate, nothing beyond U+10FFFF), else Latin1.
LineEncoding EncodingOf(std::string_view line);

// `text`, a token of a line of that encoding, as code points. A token of a UTF-8 line that is no longer
// valid UTF-8 (a backslash split a sequence) is read as ISO-8859-1.
std::u32string DecodedText(std::string_view text, LineEncoding encoding);

}  // namespace server
