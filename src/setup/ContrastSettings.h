#pragma once
// The display module's contrast as chosen by the environment variables LCD_VOP (the operating voltage,
// 0 to 127) and LCD_BIAS (the bias system, 0 to 7), each decimal or hexadecimal with 0x. A variable
// that is unset or empty asks for nothing, as an empty LCD_PORT is taken as unset: the display link's
// own value stays (Vop 0x42, bias 3), and the start-up sends exactly what it sends without them.

#include <cstdint>
#include <optional>
#include <string>

namespace setup {

struct ContrastSettings {
    std::optional<std::uint8_t> vop;   // nullopt: LCD_VOP unset or empty
    std::optional<std::uint8_t> bias;  // nullopt: LCD_BIAS unset or empty
};

// nullopt if either value is not a number in its range (a sign, a space, trailing characters, "0x"
// alone and a value too large included). `vop` and `bias` may be null (unset).
std::optional<ContrastSettings> ParseContrastSettings(const char* vop, const char* bias);

// One line for stderr naming the first of the two that is bad, its value (control characters escaped),
// whether it is a number out of range or not understood at all, and the accepted range; empty if both
// are good.
std::string ContrastSettingsError(const char* vop, const char* bias);

}  // namespace setup
