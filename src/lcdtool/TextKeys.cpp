/*
 * Turns command arguments into a flat list of typing steps, each a key code or a new line. Every
 * argument is decoded as UTF-8 one character at a time, and the first malformed one ends the whole
 * conversion with an exception, so no partial list is returned.
 */
#include "lcdtool/TextKeys.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "runtime/Utf8.h"
#include "runtime/Windows1252.h"

namespace lcdtool {

std::vector<TextStep> TextSteps(const std::vector<std::string>& arguments) {
    std::vector<TextStep> steps;
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        // Put before each argument but the first, even an empty one: "a", "", "b" gives a, two new
        // lines, b.
        if (n > 0) steps.push_back({true, 0});
        const std::string& text = arguments[n];
        for (std::size_t at = 0; at < text.size();) {
            // Kept because NextUtf8Character moves `at`, and the message needs the byte where the
            // character began, counted from 1.
            const std::size_t start = at;
            const std::optional<char32_t> c = runtime::NextUtf8Character(text, at);
            if (!c) {
                throw std::invalid_argument("text argument " + std::to_string(n + 1) + " is not UTF-8 at byte " +
                                            std::to_string(start + 1));
            }
            if (*c == U'\n') {
                steps.push_back({true, 0});
            } else {
                steps.push_back({false, runtime::Windows1252Code(*c)});
            }
        }
    }
    return steps;
}

}  // namespace lcdtool
