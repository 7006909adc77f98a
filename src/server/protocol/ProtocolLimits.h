#pragma once
// What one client may hold and send, so that a hostile or broken client costs the server a bounded
// amount of memory and time. Each limit, when reached, is answered with a "huh?" line; nothing a client
// sends ends the server or grows its memory without end. Real clients stay far below them: the lcdproc
// client puts up about ten screens of a few widgets each.

#include <cstddef>

namespace server {

// The longest line, LF not counted: room for a widget_set with the longest text, four bytes to each of
// its characters. The socket layer drops a longer line up to its LF and answers it with
// Protocol::RefuseLongLine.
inline constexpr std::size_t MaxLineBytes = 8192;

// The most tokens a line may have; LCDd refuses a line of 40 or more as unparsable.
inline constexpr std::size_t MaxLineTokens = 39;

// Clients connected at once: the socket layer refuses the next connection (Protocol::Connect says so).
inline constexpr std::size_t MaxClients = 128;

inline constexpr std::size_t MaxScreensPerClient = 64;
inline constexpr std::size_t MaxWidgetsPerScreen = 256;
// Over all of a client's screens, frames' contents included: 64 screens of 256 widgets would be far
// more than a display of 14 x 6 characters can show.
inline constexpr std::size_t MaxWidgetsPerClient = 1024;

// One text (a widget's, a screen's name), in code points.
inline constexpr std::size_t MaxTextLength = 1024;
// All texts of one client together, in code points: its widgets' and its screens' names.
inline constexpr std::size_t MaxTextPerClient = 65536;
static_assert(MaxLineBytes > 4 * MaxTextLength + 256, "a line holds a widget_set with the longest text");

// Screen, widget, menu item and key ids and the client's name, in bytes.
inline constexpr std::size_t MaxIdBytes = 256;

inline constexpr std::size_t MaxKeysPerClient = 64;
inline constexpr std::size_t MaxMenuItemsPerClient = 256;

// Lines (listen, ignore) waiting for the socket layer to take them; past this the oldest goes, as only
// the latest of them tells the client what is shown.
inline constexpr std::size_t MaxQueuedEvents = 256;

}  // namespace server
