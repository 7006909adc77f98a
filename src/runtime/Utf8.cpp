/*
 * Decodes one character by matching its lead byte to a length, gathering six bits from each
 * continuation byte and then checking the value's range. `at` moves only on success, so after
 * nullopt the caller has to step on itself or it meets the same byte again.
 */
#include "runtime/Utf8.h"

namespace runtime {

std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // The lead byte's high bits give the length; the smallest value of each length rules out overlong
    // forms.
    struct Form {
        unsigned char mask, bits;
        std::size_t length;
        char32_t smallest;
    };
    static constexpr Form forms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const Form* form = nullptr;
    for (const Form& f : forms) {
        if ((lead & f.mask) == f.bits) form = &f;
    }
    if (form == nullptr || text.size() - at < form->length) return std::nullopt;
    // The inverted mask keeps the lead's value bits: for E2 82 AC it leaves 2, and the loop makes
    // that 0x82 and then 0x20AC.
    char32_t c = lead & static_cast<unsigned char>(~form->mask);
    for (std::size_t i = 1; i < form->length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    // C0 80 gets this far with the value 0, which is below 0x80 and so refused.
    if (c < form->smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += form->length;
    return c;
}

}  // namespace runtime
