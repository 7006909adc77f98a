#pragma once
// Text from the environment (an LCD_PORT value, a path taken from it) as it is quoted in an error line:
// every control character in C's escape notation, so that the line stays one line on the terminal and
// in a log, and a terminal's control sequences in the value are shown, not acted on.

#include <string>
#include <string_view>

namespace runtime {

// \a \b \t \n \v \f \r for those characters, \xHH for the other ASCII controls, DEL and the C1
// controls (U+0080 to U+009F, each byte of their UTF-8 form), and \\ and \" for the backslash and the
// quote around the value. Everything else, UTF-8 letters included, stays as it is.
std::string EscapedForMessage(std::string_view text);

}  // namespace runtime
