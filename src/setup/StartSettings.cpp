#include "setup/StartSettings.h"

#include <unistd.h>

#include <cstdlib>

#include "display/LcdLink.h"
#include "setup/ContrastSettings.h"

namespace setup {

PortSetting ReadPortSetting() {
    PortSetting setting;
    setting.value = std::getenv("LCD_PORT");
    const auto choice = devices::ParsePortChoice(setting.value, access(devices::DefaultParport, F_OK) == 0);
    if (!choice) throw BadStartSetting(devices::PortChoiceError(setting.value));
    setting.choice = *choice;
    return setting;
}

bool PortSettingGiven() {
    const char* value = std::getenv("LCD_PORT");
    return value != nullptr && *value != '\0';
}

void TakeContrastSettings() {
    const char* vop = std::getenv("LCD_VOP");
    const char* bias = std::getenv("LCD_BIAS");
    const auto contrast = ParseContrastSettings(vop, bias);
    if (!contrast) throw BadStartSetting(ContrastSettingsError(vop, bias));
    if (contrast->vop) LcdVop = *contrast->vop;
    if (contrast->bias) LcdBias = *contrast->bias;
}

}  // namespace setup
