#pragma once
// Looking up and taking apart what a client has put up, and measuring it against its limits. A widget
// id is unique in its screen, frames' contents included; a widget in a frame names the frame.

#include <cstddef>
#include <string_view>

#include "server/model/Screens.h"

namespace server {

Screen* FindScreen(Client& client, std::string_view id);
Widget* FindWidget(Screen& screen, std::string_view id);

// Removes the widget and, if it is a frame, everything in it, frames in it included.
void RemoveWidget(Screen& screen, std::string_view id);

// Over all the client's screens.
std::size_t WidgetCount(const Client& client);
// Code points of all the client's texts: its widgets' and its screens' names.
std::size_t TextHeld(const Client& client);
// Code points of one widget's texts.
std::size_t TextOf(const Widget& widget);

}  // namespace server
