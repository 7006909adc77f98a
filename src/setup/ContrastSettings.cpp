#include "setup/ContrastSettings.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "runtime/EscapedForMessage.h"
#include "runtime/ProgramName.h"
#include "runtime/SettingNumber.h"

namespace setup {
namespace {

// One of the variables, with the largest value that fits the field of its command byte.
struct Setting {
    const char* variable;
    unsigned largest;
};

constexpr Setting VopSetting{"LCD_VOP", 127};
constexpr Setting BiasSetting{"LCD_BIAS", 7};

// False for a value that is not a number from 0 to `largest`; `value` stays nullopt for an empty text.
bool Parse(std::string_view text, unsigned largest, std::optional<std::uint8_t>& value) {
    if (text.empty()) return true;
    const std::optional<unsigned> number = runtime::ParseSettingNumber(text, largest);
    if (number) value = static_cast<std::uint8_t>(*number);
    return number.has_value();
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
        const std::string named = std::string(runtime::ProgramName()) + ": " + setting.variable + "=\"" +
                                  runtime::EscapedForMessage(TextOf(value)) + "\" ";
        const std::string range = "use a number from 0 to " + std::to_string(setting.largest);
        // A number too large is understood; only its range needs saying.
        if (runtime::IsSettingNumber(TextOf(value))) return named + "is out of range; " + range;
        return named + "is not understood; " + range + ", decimal or hexadecimal with 0x";
    }
    return {};
}

}  // namespace setup
