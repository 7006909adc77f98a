#include "lcdtool/TextKeys.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "runtime/Windows1252.h"

namespace lcdtool {
namespace {

// The character that begins at `at`, and moves `at` past it; nullopt for a byte that begins no
// character: a stray continuation byte, a sequence cut short, an overlong form, a surrogate, or a value
// beyond U+10FFFF.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // The lead byte's high bits give the length; the smallest value of each length rules out overlong
    // forms.
    struct Form {
        unsigned char mask, bits;
        int length;
        char32_t smallest;
    };
    static constexpr Form forms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const Form* form = nullptr;
    for (const Form& f : forms) {
        if ((lead & f.mask) == f.bits) form = &f;
    }
    if (form == nullptr) return std::nullopt;
    const int length = form->length;
    char32_t c = lead & static_cast<unsigned char>(~form->mask);
    if (at + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    if (c < form->smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

std::vector<TextStep> TextSteps(const std::vector<std::string>& arguments) {
    std::vector<TextStep> steps;
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        if (n > 0) steps.push_back({true, 0});
        const std::string& text = arguments[n];
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t start = at;
            const std::optional<char32_t> c = NextCharacter(text, at);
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
