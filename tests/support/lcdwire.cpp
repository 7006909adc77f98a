// Writes the port bytes that the wire protocol fixes for a list of steps to stdout, one raw byte per
// port write, for comparing with a recorded trace. Built from FramedByte, which is written from the
// wire protocol, never from the display link's code, so a fault in the link or in the port output
// shows up as a difference.
//
// Steps (hex without 0x):
//   raw HH       one port write of HH; the lines are HH afterwards
//   cmd HH       HH sent as a command (27 writes)
//   data HH      HH sent as display data (27 writes)
//   goto X Y     the two commands that set column X (decimal) and bank Y
//   clear        zero to every byte of the display RAM, bank by bank
//   startup      what the window's creation sends: 0x00, the reset pulse, set-up, clear, normal, home
//   text STRING  the cells of STRING's characters (from the font's table), without line breaks
//   frame FILE   a picture as it is sent: clear, home, the 6 banks of FILE (48 lines of 84 '#' dark or
//                '.' light, as lcdscreen prints a screen) each from its column 0, home

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ProbePort.h"
#include "text/GlyphTable.h"

namespace {

struct Wire {
    std::vector<std::uint8_t> bytes;
    std::uint8_t lines = 0x00;

    void Raw(std::uint8_t b) {
        bytes.push_back(b);
        lines = b;
    }
    void Send(bool data, std::uint8_t b) {
        const auto framed = testing_support::FramedByte(lines, data, b);
        bytes.insert(bytes.end(), framed.begin(), framed.end());
    }
    void Goto(int x, int y) {
        Send(false, static_cast<std::uint8_t>(0x80 | x));
        Send(false, static_cast<std::uint8_t>(0x40 | y));
    }
    void Clear() {
        for (int bank = 0; bank < 6; ++bank) {
            Goto(0, bank);
            for (int x = 0; x < 84; ++x) Send(true, 0x00);
        }
    }
    void StartUp() {
        Raw(0x00);
        Raw(0xE8);
        Raw(0xF8);
        for (std::uint8_t c : {0x21, 0xC2, 0x13, 0x20, 0x09}) Send(false, c);
        Clear();
        Send(false, 0x08);
        Send(false, 0x0C);
        Goto(0, 0);
    }
    void Text(const std::string& text) {
        for (const char c : text) {
            const auto code = static_cast<std::uint8_t>(c);
            if (code < GlyphFirstCode || code > GlyphLastCode) continue;
            for (std::uint8_t column : GlyphTable[code - GlyphFirstCode]) Send(true, column);
            Send(true, 0x00);
        }
    }
    // False when FILE is not a screen of 48 lines of 84 '#' or '.'.
    bool Frame(const std::string& file) {
        std::ifstream in(file);
        std::vector<std::string> rows;
        for (std::string row; std::getline(in, row);) {
            if (row.size() != 84 || row.find_first_not_of("#.") != std::string::npos) return false;
            rows.push_back(row);
        }
        if (rows.size() != 48) return false;
        Clear();
        for (int bank = 0; bank < 6; ++bank) {
            Goto(0, bank);
            for (int x = 0; x < 84; ++x) {
                std::uint8_t b = 0;
                for (int k = 0; k < 8; ++k) b |= rows[8 * bank + k][x] == '#' ? std::uint8_t(1u << k) : 0;
                Send(true, b);
            }
        }
        Goto(0, 0);
        return true;
    }
};

[[noreturn]] void Usage() {
    std::cerr << "usage: lcdwire STEP... (raw HH | cmd HH | data HH | goto X Y | clear | startup | text STRING |\n"
                 "       frame FILE)\n";
    std::exit(2);
}

std::uint8_t Hex(const std::string& s) {
    std::size_t used = 0;
    const unsigned long v = std::stoul(s, &used, 16);
    if (used != s.size() || v > 0xFF) Usage();
    return static_cast<std::uint8_t>(v);
}

}  // namespace

int main(int argc, char* argv[]) {
    Wire wire;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string step = argv[i];
            auto next = [&] {
                if (++i >= argc) Usage();
                return std::string(argv[i]);
            };
            if (step == "raw") {
                wire.Raw(Hex(next()));
            } else if (step == "cmd" || step == "data") {
                wire.Send(step == "data", Hex(next()));
            } else if (step == "goto") {
                const int x = std::stoi(next());
                wire.Goto(x, std::stoi(next()));
            } else if (step == "clear") {
                wire.Clear();
            } else if (step == "startup") {
                wire.StartUp();
            } else if (step == "text") {
                wire.Text(next());
            } else if (step == "frame") {
                const std::string file = next();
                if (!wire.Frame(file)) {
                    std::cerr << "lcdwire: " << file << ": not 48 lines of 84 '#' or '.'\n";
                    return 2;
                }
            } else {
                Usage();
            }
        }
    } catch (const std::logic_error&) {
        Usage();
    }
    std::fwrite(wire.bytes.data(), 1, wire.bytes.size(), stdout);
    return 0;
}
