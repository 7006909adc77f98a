#pragma once
// widget_set's arguments after the screen and widget ids, for each widget type, as LCDd 0.5.9 reads
// them (x, y 1-based, in characters):
//   string X Y TEXT          title TEXT             hbar X Y LENGTH      vbar X Y LENGTH (pixels)
//   icon X Y NAME            num X DIGIT (10: a colon)
//   scroller LEFT TOP RIGHT BOTTOM h|v|m SPEED TEXT
//   frame LEFT TOP RIGHT BOTTOM WIDTH HEIGHT v|h SPEED
//   pbar X Y WIDTH PROMILLE [BEGIN-LABEL END-LABEL]   (protocol 0.4's; LCDd 0.5.9 has no pbar)
// A coordinate must begin with a digit; numbers are read as atoi reads them; a direction by its first
// letter. Where LCDd complains and sets the widget all the same (hbar, vbar and num with bad
// coordinates, num with a bad digit), so does this.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/model/Screens.h"
#include "server/protocol/LineText.h"

namespace server {

struct WidgetSetting {
    // The widget as `arguments` set it, marked set; nullopt where LCDd refuses them. Where there is one,
    // LCDd answers "success" after the complaints.
    std::optional<Widget> widget;
    std::vector<std::string> complaints;  // "huh? ..." lines
};

WidgetSetting ReadWidgetSetting(const Widget& widget, std::span<const std::string> arguments, LineEncoding encoding);

// The widget type named in widget_add, or nullopt.
std::optional<WidgetType> WidgetTypeNamed(std::string_view name);

}  // namespace server
