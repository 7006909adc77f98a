#pragma once
// What the clients of the display server have put up: each client's screens and each screen's widgets,
// as the protocol sets them (../protocol/) and the renderer draws them (../render/). Positions are the
// protocol's: characters, 1-based, on the display's 14 x 6 cells of 6 x 8 pixels. Texts are held as
// Unicode code points, decoded once from the client's line (UTF-8 where it is valid, else ISO-8859-1).

#include <cstdint>
#include <string>
#include <vector>

namespace server {

inline constexpr int DisplayColumns = 14;  // characters
inline constexpr int DisplayLines = 6;
inline constexpr int CellWidth = 6;        // pixels
inline constexpr int CellHeight = 8;

// Render ticks: 8 a second.
inline constexpr int TicksPerSecond = 8;
inline constexpr int DefaultDurationTicks = 8 * TicksPerSecond;

enum class WidgetType { String, Title, HBar, VBar, PBar, Icon, Scroller, Frame, Num };

enum class Icon {
    BlockFilled, HeartOpen, HeartFilled, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, CheckboxOff,
    CheckboxOn, CheckboxGray, SelectorAtLeft, SelectorAtRight, Ellipsis, Stop, Pause, Play, PlayReverse,
    FastForward, FastReverse, Next, Previous, Record,
};

struct Widget {
    std::string id;
    WidgetType type = WidgetType::String;
    std::string frame;  // the frame widget it lies in (widget_add -in), empty: the screen itself
    bool set = false;   // false until its first widget_set: drawn only once set

    // string, hbar, vbar, pbar, icon: the cell; num: x only.
    int x = 1;
    int y = 1;
    // hbar, vbar: length in pixels; pbar: width in characters.
    int length = 0;
    int promille = 0;  // pbar: 0..1000
    std::u32string text;        // string, title, scroller; pbar: the label before the bar
    std::u32string endText;     // pbar: the label after the bar
    Icon icon = Icon::BlockFilled;
    int digit = 0;              // num: 0..9, 10 the colon

    // scroller, frame: the area, inclusive.
    int left = 1;
    int top = 1;
    int right = 1;
    int bottom = 1;
    char direction = 'h';  // scroller: h, v, m (marquee); frame: v or h
    int speed = 1;         // scroller, frame: N > 0 a move every N ticks, -N N moves a tick, 0 still
    int frameWidth = 0;    // frame: its content's size in characters
    int frameHeight = 0;
};

// Highest first: the highest class present is shown; screens of one class take turns.
enum class Priority { Input, Alert, Foreground, Info, Background, Hidden };
enum class Heartbeat { Open, On, Off };
enum class Backlight { Open, On, Off, Toggle, Blink, Flash };
enum class Cursor { Off, On, Under, Block };

struct Screen {
    std::string id;
    std::u32string name;
    int width = DisplayColumns;
    int height = DisplayLines;
    Priority priority = Priority::Info;
    Heartbeat heartbeat = Heartbeat::Open;
    Backlight backlight = Backlight::Open;
    int durationTicks = 0;   // 0: DefaultDurationTicks
    int timeoutTicks = -1;   // ticks it is still shown before it goes; -1: never
    Cursor cursor = Cursor::Off;
    int cursorX = 1;
    int cursorY = 1;
    std::vector<Widget> widgets;  // in the order added; drawn in that order
};

struct Client {
    std::uint64_t id = 0;  // the connection's number, unique for the server's life
    bool greeted = false;  // "hello" seen
    std::string name;
    Backlight backlight = Backlight::Open;  // the client's own "backlight" command
    std::vector<Screen> screens;  // in the order added
};

}  // namespace server
