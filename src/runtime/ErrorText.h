#pragma once
// How the standard error display words an error: the error's text, with a full stop added when its
// last character sorts after "." (a letter, a digit, a closing parenthesis). The message box and
// lcdtool's lines about a picture say the same.

#include <string>

namespace runtime {

std::string ErrorBoxText(const std::string& text);

}  // namespace runtime
