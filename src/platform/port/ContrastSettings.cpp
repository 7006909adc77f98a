#include "platform/port/ContrastSettings.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/port/EscapedForMessage.h"

namespace platform {
namespace {

// One of the variables, with the largest value that fits the field of its command byte.
struct Setting {
    const char* variable;
    unsigned largest;
};

constexpr Setting VopSetting{"LCD_VOP", 127};
constexpr Setting BiasSetting{"LCD_BIAS", 7};

unsigned DigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return 16;  // not a digit in any base used here
}

// False for a value that is not a number from 0 to `largest`; `value` stays nullopt for an empty text.
// Leading zeros of a decimal number keep it decimal: "010" is ten.
bool Parse(std::string_view text, unsigned largest, std::optional<std::uint8_t>& value) {
    if (text.empty()) return true;
    unsigned base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
        if (text.empty()) return false;
    }
    unsigned number = 0;
    for (const char c : text) {
        const unsigned digit = DigitValue(c);
        if (digit >= base) return false;
        number = number * base + digit;
        if (number > largest) return false;  // stops before the number can overflow, however long
    }
    value = static_cast<std::uint8_t>(number);
    return true;
}

std::string_view TextOf(const char* value) { return value ? value : ""; }

}  // namespace

std::optional<ContrastSettings> ParseContrastSettings(const char* vop, const char* bias) {
    ContrastSettings settings;
    if (!Parse(TextOf(vop), VopSetting.largest, settings.vop)) return std::nullopt;
    if (!Parse(TextOf(bias), BiasSetting.largest, settings.bias)) return std::nullopt;
    return settings;
}

std::string ContrastSettingsError(const char* vop, const char* bias) {
    for (auto [setting, value] : {std::pair{VopSetting, vop}, std::pair{BiasSetting, bias}}) {
        std::optional<std::uint8_t> ignored;
        if (Parse(TextOf(value), setting.largest, ignored)) continue;
        return std::string("Project1: ") + setting.variable + "=\"" + EscapedForMessage(TextOf(value)) +
               "\" is not understood; use a number from 0 to " + std::to_string(setting.largest) +
               ", decimal or hexadecimal with 0x";
    }
    return {};
}

}  // namespace platform
