/*
 * Replays a frame through the controller link into an emulated display and turns the pixels into
 * text, so that tests compare what is seen and not raw bytes. The display is set up and the
 * address put at the top left before the first data byte, since the bytes carry no position. Both
 * public views cut their text from those rows, and the remaining helpers prepare expected pictures
 * and widgets.
 */
#include "ServerFrames.h"

#include "ProbePort.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"

namespace server_frames {

namespace {

std::vector<std::string> ShownRows(const server::FrameBytes& frame) {
    testing_support::ProbePort port;
    PortImage = 0xF8;  // idle, after the reset pulse
    LcdCommand(CmdFunctionSetBasic);
    LcdCommand(CmdDisplayNormal);
    LcdGotoXY(0, 0);
    for (const std::uint8_t byte : frame) LcdData(byte);
    std::vector<std::string> rows(LcdRows, std::string(LcdColumns, '.'));
    for (int y = 0; y < LcdRows; ++y) {
        for (int x = 0; x < LcdColumns; ++x) {
            if (port.Display().PixelDark(x, y)) rows[y][x] = '#';
        }
    }
    return rows;
}

}  // namespace

std::string Shown(const server::FrameBytes& frame) { return ShownPart(frame, 0, 0, LcdColumns, LcdRows); }

std::string ShownPart(const server::FrameBytes& frame, int left, int top, int width, int height) {
    const std::vector<std::string> rows = ShownRows(frame);
    std::string part;
    // A row outside the display throws from at(), as does a left edge past the row's end; a width
    // that reaches too far only gives shorter lines.
    for (int y = top; y < top + height; ++y) part += rows.at(y).substr(left, width) + '\n';
    return part;
}

std::string Picture(std::string_view drawn) {
    if (!drawn.empty() && drawn.front() == '\n') drawn.remove_prefix(1);
    return std::string(drawn);
}

server::Widget Set(server::WidgetType type, std::string id) {
    server::Widget widget;
    widget.id = std::move(id);
    widget.type = type;
    widget.set = true;
    return widget;
}

server::Widget Text(int x, int y, std::u32string text, std::string id) {
    server::Widget widget = Set(server::WidgetType::String, std::move(id));
    widget.x = x;
    widget.y = y;
    widget.text = std::move(text);
    return widget;
}

}  // namespace server_frames
