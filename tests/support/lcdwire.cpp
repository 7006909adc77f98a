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

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "ProbePort.h"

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
};

[[noreturn]] void Usage() {
    std::cerr << "usage: lcdwire STEP... (raw HH | cmd HH | data HH | goto X Y | clear | startup)\n";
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
