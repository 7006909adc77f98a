#pragma once
// The settings that both programs take from the environment at start, read here and nowhere else:
// LCD_PORT, what answers at the port (unset, empty or "auto": /dev/parport0 when it is there, else the
// simulator), LCD_VOP and LCD_BIAS, the display's contrast, which the start-up sends, and the display
// server's LCD_BACKLIGHT.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "devices/PortChoice.h"

namespace setup {

// A setting that is not understood: what() is the one line for stderr that names it, its value and
// what it takes. Both programs end with status 2 on it, before anything is written.
class BadStartSetting final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PortSetting {
    const char* value = nullptr;  // LCD_PORT as set; null when unset
    devices::PortChoice choice;
};

// Throws BadStartSetting.
PortSetting ReadPortSetting();
// Whether LCD_PORT is set to anything at all.
bool PortSettingGiven();

// LCD_BACKLIGHT: the data line (D5, D6 or D7, which the display does not use) that switches the
// module's backlight through a transistor, as its bit of the port byte; 0 when unset or empty. Only
// the display server drives it. Throws BadStartSetting for another value.
std::uint8_t ReadBacklightSetting();

// Sets the display link's LcdVop and LcdBias as LCD_VOP and LCD_BIAS ask; unset or empty leaves the
// link's own. Throws BadStartSetting, and changes nothing then.
void TakeContrastSettings();

}  // namespace setup
