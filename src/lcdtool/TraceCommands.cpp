/*
 * Carries out the commands that work on a recorded trace of port writes, and one that reports on
 * the ports. Show replays the writes into an emulated display and prints or paints it, Decode
 * prints what a wire decoder makes of them, and Vcd passes them on to a dump file. These take the
 * trace in pieces from a TraceReader, where an empty piece means the end. Arguments are checked
 * before the trace is opened.
 */
#include "lcdtool/TraceCommands.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>

#include "devices/VcdPort.h"
#include "devices/survey/PortsReport.h"
#include "emulator/model/Pcd8544.h"
#include "emulator/wire/WireDecoder.h"
#include "lcdtool/Arguments.h"
#include "lcdtool/ControllerState.h"
#include "lcdtool/FollowScreen.h"
#include "lcdtool/ScreenImage.h"
#include "lcdtool/TraceReader.h"

namespace lcdtool {
namespace {

// The first `count` writes of the trace; says so when it holds fewer.
void FeedFirstWrites(TraceReader& reader, const std::string& trace, std::uint64_t count,
                     emulator::Pcd8544& display) {
    std::uint64_t fed = 0;
    while (fed < count) {
        const std::span<const std::uint8_t> piece = reader.Next();
        if (piece.empty()) {
            throw std::runtime_error(trace + ": holds " + std::to_string(fed) + " writes, not " +
                                     std::to_string(count));
        }
        // Cuts the last piece to what is still wanted: with count 10 and pieces of 8, the first
        // gives 8 writes and the second 2. The minimum is taken in 64 bits, before narrowing to
        // size_t.
        const std::size_t used = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), count - fed));
        display.Feed(piece.data(), used);
        fed += used;
    }
}

// The whole trace but a last 0x00: the exit's write pulls RES low and would blank the display. The last
// byte read is held back until another follows it or the trace ends.
void FeedAllButTheExitWrite(TraceReader& reader, emulator::Pcd8544& display) {
    std::optional<std::uint8_t> held;
    for (std::span<const std::uint8_t> piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
        if (held) display.Feed(*held);
        // The loop condition rules out an empty piece, so size() - 1 cannot wrap; a piece of one
        // byte feeds nothing here and is only held.
        display.Feed(piece.data(), piece.size() - 1);
        held = piece.back();
    }
    // Only one 0x00 is dropped: a trace ending in two of them still feeds the first. An empty
    // trace leaves `held` unset and the display as constructed.
    if (held && *held != 0x00) display.Feed(*held);
}

}  // namespace

int Show(const std::vector<std::string>& args) {
    // -1 means that --at was not given; 0 is a valid request and shows the display before any
    // write.
    long at = -1;
    int scale = 1;
    // Needed beside `scale`, whose default of 1 could not be told from an explicit --scale 1.
    bool scaled = false;
    bool state = false;
    bool follow = false;
    std::string png, trace;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (IsValued(args, i, "--at")) {
            // `arg` still refers to the option after ++i has moved on to its value, so Number
            // receives both the name and the text.
            at = Number(arg, args[++i], 0, 2000000000);
        } else if (arg == "--state") {
            state = true;
        } else if (arg == "--follow") {
            follow = true;
        } else if (IsValued(args, i, "--png")) {
            png = args[++i];
        } else if (IsValued(args, i, "--scale")) {
            scale = Number(arg, args[++i], 1, 64);
            scaled = true;
        } else if (arg.starts_with("-") || !trace.empty()) {
            Refuse("show", arg);
        } else {
            trace = arg;
        }
    }
    if (trace.empty()) throw BadArguments{"show: TRACE is missing"};
    if (scaled && png.empty()) throw BadArguments{"--scale: only with --png"};
    if (state && !png.empty()) throw BadArguments{"--state and --png: one or the other"};
    if (follow && (at >= 0 || state || !png.empty())) throw BadArguments{"--follow: alone, without --at, --state or --png"};
    if (follow) FollowTrace(trace);
    TraceReader reader(trace);
    emulator::Pcd8544 display;
    if (at >= 0) {
        // Every requested write is fed here, a closing 0x00 included, so --at with the trace's
        // full length can show a different display from a call without it.
        FeedFirstWrites(reader, trace, static_cast<std::uint64_t>(at), display);
    } else {
        FeedAllButTheExitWrite(reader, display);
    }
    if (png.empty()) {
        if (state) std::cout << StateText(display);
        std::cout << ScreenText(display);
        return 0;
    }
    if (!WriteScreenPng(display, scale, png)) throw std::runtime_error(png + ": cannot be written");
    return 0;
}

int Decode(const std::vector<std::string>& args) {
    bool strict = false;
    std::string trace;
    for (const std::string& arg : args) {
        if (arg == "--strict") {
            strict = true;
        } else if (arg.starts_with("-") || !trace.empty()) {
            Refuse("decode", arg);
        } else {
            trace = arg;
        }
    }
    if (trace.empty()) throw BadArguments{"decode: TRACE is missing"};
    TraceReader reader(trace);
    emulator::WireDecoder decoder;
    for (std::span<const std::uint8_t> piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
        for (std::uint8_t byte : piece) {
            decoder.Feed(byte);
            // Asked after every byte, so entries are printed in order while the trace is still
            // being read.
            for (const emulator::WireEntry& entry : decoder.Finished()) {
                std::cout << emulator::WireDecoder::Line(entry) << '\n';
            }
        }
    }
    // Faults change the exit status only with --strict; without it the decoded lines are printed
    // and the status is 0.
    return strict && decoder.Faulty() ? 1 : 0;
}

int Vcd(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Runs before the check for missing arguments, so a lone option such as -x is refused by
        // name and not reported as a missing OUT. A third argument is refused as well.
        if (args[i].starts_with("-") || i >= 2) Refuse("vcd", args[i]);
    }
    if (args.size() < 2) throw BadArguments{args.empty() ? "vcd: TRACE and OUT are missing" : "vcd: OUT is missing"};
    TraceReader reader(args[0]);  // before the dump's file is made: a trace it cannot read leaves none
    devices::VcdPort dump(args[1]);
    for (std::span<const std::uint8_t> piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
        for (std::uint8_t byte : piece) dump.Write(byte);
        if (!dump.KeptEveryByte()) break;  // nothing more reaches the file
    }
    // Flushed before the last question, after an early break too, because bytes still held back
    // can be lost while they are written out.
    dump.Flush();
    return dump.KeptEveryByte() ? 0 : 1;  // the dump's file has said on stderr what it lost
}

int Ports(const std::vector<std::string>& args) {
    if (!args.empty()) Refuse("ports", args.front());
    const devices::PortsReport report = devices::ReportPorts({});
    for (const std::string& line : report.lines) std::cout << line << '\n';
    // The lines are printed either way; the status lets a script tell whether the report found a
    // usable port.
    return report.usable ? 0 : 1;
}


}  // namespace lcdtool
