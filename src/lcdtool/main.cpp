// lcdtool: looks at port traces (one raw byte per port write, as LCD_PORT=trace:FILE writes them):
// what the display shows, the bytes and faults on the wire, the waveform as a Value Change Dump; and
// sends text and pictures to the display from scripts (SendCommands.h).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/model/Pcd8544.h"
#include "emulator/wire/WireDecoder.h"
#include "lcdtool/Arguments.h"
#include "lcdtool/ControllerState.h"
#include "devices/survey/PortsReport.h"
#include "lcdtool/ScreenImage.h"
#include "lcdtool/SendCommands.h"
#include "lcdtool/TraceReader.h"
#include "devices/VcdPort.h"
#include "runtime/ProgramName.h"

namespace {

using lcdtool::BadArguments;
using lcdtool::Number;

constexpr const char* Usage =
    "usage: lcdtool show [--at N] [--state | --png OUT [--scale N]] TRACE\n"
    "       lcdtool decode [--strict] TRACE\n"
    "       lcdtool vcd TRACE OUT\n"
    "       lcdtool ports\n"
    "       lcdtool init [--exit]\n"
    "       lcdtool clear [--exit]\n"
    "       lcdtool text [--line N] [--column N] [--exit] [--] TEXT...\n"
    "       lcdtool picture [--threshold P] [--dither MODE] [--invert] [--png OUT [--scale N]] [--exit] FILE\n"
    "       lcdtool --help | --version\n";

constexpr const char* Help =
    "Looks at a port trace: one raw byte per port write, as LCD_PORT=trace:FILE writes it.\n"
    "\n"
    "  show TRACE        what the display shows at the end of the trace, before the program's last\n"
    "                    write (the 0x00 at exit): 48 lines of 84 characters, '#' dark, '.' light\n"
    "    --at N          after the first N writes instead (the whole trace when N is its size)\n"
    "    --state         the controller's state first: x, y, powerdown, mode, violations, databytes,\n"
    "                    a \"name value\" line each\n"
    "    --png OUT       the 84 x 48 picture as a PNG file instead, in the simulator's colours\n"
    "    --scale N       each pixel N x N (1 to 64; default 1)\n"
    "  decode TRACE      one line per byte on the wire: C (command) or D (data), the byte in hex, what\n"
    "                    a command does; a line beginning with ! for each fault of the wire\n"
    "    --strict        exit status 1 when there is any fault\n"
    "  vcd TRACE OUT     the trace's waveform as a Value Change Dump, as the vcd: port device writes it\n"
    "  ports             the parallel ports (/dev/parport*): base address, modes, whether this user may\n"
    "                    open them and why not, who holds them (the printer driver lp, another\n"
    "                    program) and what to do; USB printer adapters (/dev/usb/lp*), which cannot\n"
    "                    drive the display; whether direct I/O (io:ADDR) is possible (CAP_SYS_RAWIO,\n"
    "                    kernel lockdown). Claims no port; exit status 0 when a parallel port is\n"
    "                    usable\n"
    "\n"
    "Sends to the display on the port that LCD_PORT names, as Project1 takes it (unset: /dev/parport0; not\n"
    "sim, which needs Project1's window). Nothing resets the display or ends with the exit's 0x00 unless\n"
    "asked, so each command goes on from the last; a display that lost power needs lcdtool init first.\n"
    "\n"
    "  init              Project1's start-up sequence: reset, set-up (with LCD_VOP and LCD_BIAS), clear\n"
    "  clear             what \"Clear LCD\" sends\n"
    "  text TEXT...      types TEXT as into Project1's input box: 14 x 6 cells, a line break after 14,\n"
    "                    characters without a glyph (above code 127) count a cell and draw nothing; a\n"
    "                    line feed in TEXT and each further TEXT start a new line as \"neue Zeile\" does\n"
    "                    (after the sixth line: the display cleared, on from the top)\n"
    "    --line N        from text line N (0 to 5; default 0)\n"
    "    --column N      from cell N of the line (0 to 13; default 0)\n"
    "  picture FILE      loads FILE as \"Bild laden\" does, converts it as \"Bild > S/W\" and sends it as\n"
    "                    \"Bild >LCD\"\n"
    "    --threshold P   the scroll bar's position, 0 to 100 (default 50); higher is darker\n"
    "    --dither MODE   none (default: the threshold alone), floyd-steinberg, atkinson or bayer4\n"
    "    --invert        dark and light swapped\n"
    "    --png OUT       the 84 x 48 result as a PNG file in the simulator's colours; then the picture\n"
    "                    is sent only when LCD_PORT is set\n"
    "    --scale N       each pixel of the PNG N x N (1 to 64; default 1)\n"
    "  --exit            ends with the 0x00 that Project1 writes at exit (all lines low)\n"
    "\n"
    "Exit status: 0 done, 1 a file cannot be read or written (or --strict found a fault, or ports found\n"
    "no usable port, or the port refused a write or lost bytes), 2 bad arguments or a setting lcdtool does\n"
    "not take.\n";

// The first `count` writes of the trace; says so when it holds fewer.
void FeedFirstWrites(lcdtool::TraceReader& reader, const std::string& trace, std::uint64_t count,
                     emulator::Pcd8544& display) {
    std::uint64_t fed = 0;
    while (fed < count) {
        const std::span<const std::uint8_t> piece = reader.Next();
        if (piece.empty()) {
            throw std::runtime_error(trace + ": holds " + std::to_string(fed) + " writes, not " +
                                     std::to_string(count));
        }
        const std::size_t used = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), count - fed));
        display.Feed(piece.data(), used);
        fed += used;
    }
}

// The whole trace but a last 0x00: the exit's write pulls RES low and would blank the display. The last
// byte read is held back until another follows it or the trace ends.
void FeedAllButTheExitWrite(lcdtool::TraceReader& reader, emulator::Pcd8544& display) {
    std::optional<std::uint8_t> held;
    for (std::span<const std::uint8_t> piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
        if (held) display.Feed(*held);
        display.Feed(piece.data(), piece.size() - 1);
        held = piece.back();
    }
    if (held && *held != 0x00) display.Feed(*held);
}

int Show(const std::vector<std::string>& args) {
    long at = -1;
    int scale = 1;
    bool scaled = false;
    bool state = false;
    std::string png, trace;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--at" && hasValue) {
            at = Number(args[++i], 0, 2000000000);
        } else if (arg == "--state") {
            state = true;
        } else if (arg == "--png" && hasValue) {
            png = args[++i];
        } else if (arg == "--scale" && hasValue) {
            scale = Number(args[++i], 1, 64);
            scaled = true;
        } else if (arg.starts_with("-") || !trace.empty()) {
            throw BadArguments{};
        } else {
            trace = arg;
        }
    }
    if (trace.empty() || (scaled && png.empty()) || (state && !png.empty())) throw BadArguments{};
    lcdtool::TraceReader reader(trace);
    emulator::Pcd8544 display;
    if (at >= 0) {
        FeedFirstWrites(reader, trace, static_cast<std::uint64_t>(at), display);
    } else {
        FeedAllButTheExitWrite(reader, display);
    }
    if (png.empty()) {
        if (state) std::cout << lcdtool::StateText(display);
        std::cout << lcdtool::ScreenText(display);
        return 0;
    }
    if (!lcdtool::WriteScreenPng(display, scale, png)) throw std::runtime_error(png + ": cannot be written");
    return 0;
}

int Decode(const std::vector<std::string>& args) {
    bool strict = false;
    std::string trace;
    for (const std::string& arg : args) {
        if (arg == "--strict") {
            strict = true;
        } else if (arg.starts_with("-") || !trace.empty()) {
            throw BadArguments{};
        } else {
            trace = arg;
        }
    }
    if (trace.empty()) throw BadArguments{};
    lcdtool::TraceReader reader(trace);
    emulator::WireDecoder decoder;
    for (std::span<const std::uint8_t> piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
        for (std::uint8_t byte : piece) {
            decoder.Feed(byte);
            for (const emulator::WireEntry& entry : decoder.Finished()) {
                std::cout << emulator::WireDecoder::Line(entry) << '\n';
            }
        }
    }
    return strict && decoder.Faulty() ? 1 : 0;
}

int Vcd(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) throw BadArguments{};
    lcdtool::TraceReader reader(args[0]);  // before the dump's file is made: a trace it cannot read leaves none
    devices::VcdPort dump(args[1]);
    for (std::span<const std::uint8_t> piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
        for (std::uint8_t byte : piece) dump.Write(byte);
        if (!dump.KeptEveryByte()) break;  // nothing more reaches the file
    }
    dump.Flush();
    return dump.KeptEveryByte() ? 0 : 1;  // the dump's file has said on stderr what it lost
}

int Ports(const std::vector<std::string>& args) {
    if (!args.empty()) throw BadArguments{};
    const devices::PortsReport report = devices::ReportPorts({});
    for (const std::string& line : report.lines) std::cout << line << '\n';
    return report.usable ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    runtime::SetProgramName("lcdtool");  // the port devices' and settings' lines on stderr are this tool's
    const std::vector<std::string> all(argv + 1, argv + argc);
    try {
        if (all.size() == 1 && all[0] == "--help") {
            std::cout << Usage << '\n' << Help;
            return 0;
        }
        if (all.size() == 1 && all[0] == "--version") {
            std::cout << "lcdtool " LCDTOOL_VERSION "\n";
            return 0;
        }
        if (all.empty()) throw BadArguments{};
        const std::vector<std::string> args(all.begin() + 1, all.end());
        if (all[0] == "show") return Show(args);
        if (all[0] == "decode") return Decode(args);
        if (all[0] == "vcd") return Vcd(args);
        if (all[0] == "ports") return Ports(args);
        if (lcdtool::IsSendCommand(all[0])) {
            if (const std::optional<int> status = lcdtool::RunSendCommand(all[0], args)) return *status;
            throw BadArguments{};
        }
        throw BadArguments{};
    } catch (const BadArguments&) {
        std::cerr << Usage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "lcdtool: " << error.what() << '\n';
        return 1;
    }
}
