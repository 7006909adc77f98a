// Writes the port bytes that the wire protocol fixes for a list of steps to stdout, one raw byte per
// port write, for comparing with a recorded trace; with --framed first, the bytes the controller takes
// instead, a line each: "C HH" for a command, "D HH" for display data (hex, upper case), for comparing
// with what a protocol decoder reads off the wire. Built by WireBytes, as the C++ tests' expectations
// are, never from the display link's code, so a fault in the link or in the port output shows up as a
// difference.
//
// Steps (hex without 0x):
//   raw HH       one port write of HH; the lines are HH afterwards
//   cmd HH       HH sent as a command (27 writes)
//   data HH      HH sent as display data (27 writes)
//   goto X Y     the two commands that set column X (decimal) and bank Y
//   clear        zero to every byte of the display RAM, bank by bank
//   startup      what the window's creation sends: 0x00, the reset pulse, set-up, clear, normal, home
//   startup VV B the same with Vop VV and bias B in the set-up (taken when the next argument is a hex
//                number, which no step's name is)
//   text STRING  the cells of STRING's characters (from the font's table), without line breaks
//   frame FILE   a picture as it is sent: clear, home, the 6 banks of FILE (48 lines of 84 '#' dark or
//                '.' light, as lcdtool show prints a screen) each from its column 0, home

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "WireBytes.h"

namespace {

[[noreturn]] void Usage() {
    std::cerr << "usage: lcdwire [--framed] STEP... (raw HH | cmd HH | data HH | goto X Y | clear |\n"
                 "       startup [VV B] | text STRING | frame FILE)\n";
    std::exit(2);
}

bool IsHex(const std::string& s) {
    return !s.empty() && s.size() <= 2 && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

std::uint8_t Hex(const std::string& s) {
    std::size_t used = 0;
    const unsigned long v = std::stoul(s, &used, 16);
    if (used != s.size() || v > 0xFF) Usage();
    return static_cast<std::uint8_t>(v);
}

}  // namespace

int main(int argc, char* argv[]) {
    testing_support::WireBytes wire;
    const bool framed = argc > 1 && std::string(argv[1]) == "--framed";
    try {
        for (int i = framed ? 2 : 1; i < argc; ++i) {
            const std::string step = argv[i];
            auto next = [&] {
                if (++i >= argc) Usage();
                return std::string(argv[i]);
            };
            if (step == "raw") {
                wire.Raw(Hex(next()));
            } else if (step == "cmd" || step == "data") {
                const std::uint8_t b = Hex(next());
                if (step == "data") {
                    wire.Data(b);
                } else {
                    wire.Command(b);
                }
            } else if (step == "goto") {
                const int x = std::stoi(next());
                wire.Goto(x, std::stoi(next()));
            } else if (step == "clear") {
                wire.Clear();
            } else if (step == "startup" && i + 1 < argc && IsHex(argv[i + 1])) {
                const std::uint8_t vop = Hex(next());
                const std::uint8_t bias = Hex(next());
                if (vop > 0x7F || bias > 7) Usage();
                wire.StartUp(vop, bias);
            } else if (step == "startup") {
                wire.StartUp();
            } else if (step == "text") {
                wire.Text(next());
            } else if (step == "frame") {
                const std::string file = next();
                std::ifstream in(file);
                const std::string screen{std::istreambuf_iterator<char>(in), {}};
                try {
                    wire.Frame(screen);
                } catch (const std::invalid_argument&) {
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
    if (framed) {
        for (const auto& [data, byte] : wire.FramedBytes()) std::printf("%c %02X\n", data ? 'D' : 'C', byte);
        return 0;
    }
    const std::vector<std::uint8_t> bytes = wire.Bytes();
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}
