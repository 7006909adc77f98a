/*
 * Reads environment variables and turns them into a port choice, a backlight bit and the display
 * link's contrast values. Each function stands alone and throws BadStartSetting with a finished
 * message; only the contrast is stored in globals, so it must be taken before the start-up that
 * sends it.
 */
#include "setup/StartSettings.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "display/LcdLink.h"
#include "runtime/EscapedForMessage.h"
#include "runtime/ProgramName.h"
#include "setup/ContrastSettings.h"

namespace setup {

PortSetting ReadPortSetting() {
    PortSetting setting;
    // Points into the environment, not to a copy, so it holds only while LCD_PORT is left
    // unchanged there.
    setting.value = std::getenv("LCD_PORT");
    // F_OK asks only whether the node exists, not whether it may be opened.
    const auto choice = devices::ParsePortChoice(setting.value, access(devices::DefaultParport, F_OK) == 0);
    if (!choice) throw BadStartSetting(devices::PortChoiceError(setting.value));
    setting.choice = *choice;
    return setting;
}

bool PortSettingGiven() {
    const char* value = std::getenv("LCD_PORT");
    return value != nullptr && *value != '\0';
}

std::uint8_t ReadBacklightSetting() {
    const char* value = std::getenv("LCD_BACKLIGHT");
    if (value == nullptr || *value == '\0') return 0;
    const std::string line(value);
    if (line == "D5") return 0x20;
    if (line == "D6") return 0x40;
    if (line == "D7") return 0x80;
    throw BadStartSetting(std::string(runtime::ProgramName()) + ": LCD_BACKLIGHT=\"" +
                          runtime::EscapedForMessage(line) +
                          "\" is not understood; use D5, D6 or D7, the data line that switches the backlight");
}

void TakeContrastSettings() {
    const char* vop = std::getenv("LCD_VOP");
    const char* bias = std::getenv("LCD_BIAS");
    // Both texts are parsed before either global is set, so a bad LCD_BIAS leaves LcdVop alone
    // too.
    const auto contrast = ParseContrastSettings(vop, bias);
    if (!contrast) throw BadStartSetting(ContrastSettingsError(vop, bias));
    if (contrast->vop) LcdVop = *contrast->vop;
    if (contrast->bias) LcdBias = *contrast->bias;
}

}  // namespace setup
