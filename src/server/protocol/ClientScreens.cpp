/*
 * Searches and measures a client's screens by plain scans, with no index or running total to keep
 * in step when widgets come and go.
 */
#include "server/protocol/ClientScreens.h"

#include <algorithm>
#include <string>
#include <vector>

namespace server {

// The pointer is to the client's own screen, not a copy; look it up again after screens are added
// or removed. Null if there is none.
Screen* FindScreen(Client& client, std::string_view id) {
    for (Screen& screen : client.screens) {
        if (screen.id == id) return &screen;
    }
    return nullptr;
}

Widget* FindWidget(Screen& screen, std::string_view id) {
    for (Widget& widget : screen.widgets) {
        if (widget.id == id) return &widget;
    }
    return nullptr;
}

void RemoveWidget(Screen& screen, std::string_view id) {
    // The frames to empty grow as frames are found inside them; ids are unique, so each is taken once.
    std::vector<std::string> going{std::string(id)};
    // By index, as push_back may move the vector's contents. With frame f holding frame g holding
    // text t, the list grows from f to f, g; t goes later because it names g.
    for (std::size_t i = 0; i < going.size(); ++i) {
        for (const Widget& widget : screen.widgets) {
            if (widget.frame == going[i] && widget.type == WidgetType::Frame && !widget.frame.empty())
                going.push_back(widget.id);
        }
    }
    std::erase_if(screen.widgets, [&](const Widget& widget) {
        // An empty `frame` means the widget is in no frame, so it must not match an empty id.
        return std::find(going.begin(), going.end(), widget.id) != going.end() ||
               (!widget.frame.empty() && std::find(going.begin(), going.end(), widget.frame) != going.end());
    });
}

std::size_t WidgetCount(const Client& client) {
    std::size_t count = 0;
    for (const Screen& screen : client.screens) count += screen.widgets.size();
    return count;
}

std::size_t TextOf(const Widget& widget) { return widget.text.size() + widget.endText.size(); }

std::size_t TextHeld(const Client& client) {
    std::size_t held = 0;
    for (const Screen& screen : client.screens) {
        held += screen.name.size();
        for (const Widget& widget : screen.widgets) held += TextOf(widget);
    }
    return held;
}

}  // namespace server
