// Feeds a port trace (one raw byte per port write) into the emulated display and prints what it
// shows: 48 lines of 84 characters, '#' dark and '.' light. With --state it prints the controller's
// state first, one "name value" pair per line. For the end-to-end tests and for looking at a trace.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "ProbePort.h"
#include "emulator/model/Pcd8544.h"

int main(int argc, char* argv[]) {
    const bool state = argc == 3 && std::strcmp(argv[1], "--state") == 0;
    if (argc != 2 && !state) {
        std::cerr << "usage: lcdscreen [--state] TRACE\n";
        return 2;
    }
    std::ifstream file(argv[argc - 1], std::ios::binary);
    if (!file) {
        std::perror(argv[argc - 1]);
        return 2;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    emulator::Pcd8544 display;
    display.Feed(bytes.data(), bytes.size());
    if (state) {
        static const char* modes[] = {"blank", "normal", "allon", "inverse"};
        std::cout << "x " << display.X() << "\ny " << display.Y() << "\npowerdown " << display.PowerDown()
                  << "\nmode " << modes[static_cast<int>(display.Mode())] << "\nviolations "
                  << display.ProtocolViolations() << "\ndatabytes " << display.DataBytesReceived() << '\n';
    }
    std::cout << testing_support::Screen(display);
    return 0;
}
