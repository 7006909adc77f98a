#pragma once
// The server's frames as the display shows them: the 504 bytes sent through the controller link to an
// emulated display, from its top-left address as the frame sender sends them, and read back from the
// display's pixels, '#' dark and '.' light. The server's own screens and widgets built for the tests.

#include <string>
#include <string_view>
#include <vector>

#include "server/model/Screens.h"
#include "server/render/FrameCanvas.h"

namespace server_frames {

// The whole display: 48 lines of 84, each ending in a line feed.
std::string Shown(const server::FrameBytes& frame);

// `width` columns from `left` of the `height` rows from `top`, each ending in a line feed.
std::string ShownPart(const server::FrameBytes& frame, int left, int top, int width, int height);

// A picture as a test draws it in a raw string: the line feed right after the opening is dropped.
std::string Picture(std::string_view drawn);

// A widget of `type`, already set (as widget_set leaves it).
server::Widget Set(server::WidgetType type, std::string id = "w");
server::Widget Text(int x, int y, std::u32string text, std::string id = "w");

}  // namespace server_frames
