#pragma once
// The port bytes that the wire protocol fixes for a series of steps, built from FramedByte, which is
// written from the wire protocol, never from the display link's code. Every expected port sequence of
// the tests and of lcdwire comes from here, so a fault in the link or in the port output shows up as a
// difference. Only the cells of text come from the font's table (text/GlyphTable.h), which its own test
// holds against a listing of the font; a test of the font's bytes lists them itself and sends them with
// Data.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class WireBytes {
public:
    // A byte as the controller takes it: its value and the D/C line with its eighth bit.
    struct Framed {
        bool data;
        std::uint8_t byte;
    };

    // `lines`: the line image before the first step (0x00 as the program begins, 0xF8 idle after the
    // reset pulse).
    explicit WireBytes(std::uint8_t lines = 0x00) : lines_(lines) {}

    // One port write of `b`; the lines are `b` afterwards.
    WireBytes& Raw(std::uint8_t b);
    // `b` sent as a command (27 writes).
    WireBytes& Command(std::uint8_t b);
    // `b`, or each of `bytes`, sent as display data (27 writes each).
    WireBytes& Data(std::uint8_t b);
    WireBytes& Data(const std::vector<std::uint8_t>& bytes);
    // The two commands that set column `x` and bank `y`.
    WireBytes& Goto(int x, int y);
    // Zero to every byte of the display RAM, bank by bank, each from its column 0.
    WireBytes& Clear();
    // What the window's creation sends: 0x00, the reset pulse, set-up, clear, normal, home. The set-up
    // sets the operating voltage `vop` (0 to 127) and the bias system `bias` (0 to 7); without them the
    // module's usual 0x42 and 3.
    WireBytes& StartUp(std::uint8_t vop = 0x42, std::uint8_t bias = 3);
    // The cells of `text`'s characters, from the font's table; characters without a glyph send nothing.
    WireBytes& Text(const std::string& text);
    // A picture as it is sent: clear, home, the 6 banks of `screen` each from its column 0, home.
    // `screen` is 48 lines of 84 '#' dark or '.' light, each ended by '\n' (the last may lack it), as
    // Screen prints one; anything else throws std::invalid_argument and adds nothing.
    WireBytes& Frame(const std::string& screen);

    // A run as the changed-frame sender sends it: SCE low from its first write on, set X `x`, set Y `y`,
    // then `bytes` as data, each bit in two writes (the clock low with the data bit and D/C, then the
    // clock high), and SCE high in a last write of its own: 33 writes and 16 a byte.
    WireBytes& Run(int x, int y, const std::vector<std::uint8_t>& bytes);

    // Forgets the bytes so far and keeps the line image: what follows is expected after a point that a
    // test reached by the same steps, as ProbePort::ClearBytes forgets what the port got.
    WireBytes& ClearBytes();

    std::vector<std::uint8_t> Bytes() const { return bytes_; }
    // Every byte that Command and Data framed, in order; ClearBytes forgets them too.
    const std::vector<Framed>& FramedBytes() const { return framed_; }
    std::uint8_t Lines() const { return lines_; }

private:
    WireBytes& Send(bool data, std::uint8_t b);

    std::vector<std::uint8_t> bytes_;
    std::vector<Framed> framed_;
    std::uint8_t lines_;
};

}  // namespace testing_support
