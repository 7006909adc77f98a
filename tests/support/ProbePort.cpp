/*
 * Builds the expected port bytes for one framed byte, draws the emulated display as text, and
 * raises the port error for a refusing probe.
 */
#include "ProbePort.h"

#include "devices/PrivilegedInstruction.h"

namespace testing_support {

void ProbePort::ThrowRefused(const std::string& details) { throw devices::PrivilegedInstruction(details); }

std::string Screen(const emulator::Pcd8544& display) {
    std::string screen;
    screen.reserve(emulator::Pcd8544::Rows * (emulator::Pcd8544::Columns + 1));
    for (int y = 0; y < emulator::Pcd8544::Rows; ++y) {
        for (int x = 0; x < emulator::Pcd8544::Columns; ++x) screen += display.PixelDark(x, y) ? '#' : '.';
        screen += '\n';
    }
    return screen;
}

// Each write starts from the image the previous one left, so untouched bits carry through. From
// idle 0xF8, command 0x21 begins with 0xF8, 0xF0 and ends with 0xFB, which becomes `idle` for the
// next call.
std::vector<std::uint8_t> FramedByte(std::uint8_t& idle, bool dc, std::uint8_t b) {
    // Written out from the wire protocol, independently of the link's code.
    std::vector<std::uint8_t> out;
    std::uint8_t lines = idle;
    auto write = [&](std::uint8_t next) {
        lines = next;
        out.push_back(lines);
    };
    write(dc ? (lines | 0x04) : (lines & ~0x04));
    write(lines & ~0x08);
    for (int bit = 7; bit >= 0; --bit) {
        write(lines & ~0x01);
        write(((b >> bit) & 1) ? (lines | 0x02) : (lines & ~0x02));
        write(lines | 0x01);
    }
    write(lines | 0x08);
    idle = lines;
    return out;
}

}  // namespace testing_support
