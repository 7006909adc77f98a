// The port lines as a Value Change Dump: read back by a small reader of the format, the dump holds every
// write at its microsecond, each line under its role's name, and stays complete across flushes; a file
// that stops taking bytes is reported like a trace file's, and holds whole lines only.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "TempDirFixture.h"
#include "devices/VcdPort.h"
#include "display/PortLines.h"

namespace {

// The line each signal name stands for (display/PortLines.h, the README's wiring table).
const std::map<std::string, std::uint8_t> LineOf{{"SCLK", LineSclk}, {"SDIN", LineSdin}, {"DC", LineDc},
                                                 {"SCE", LineSce},   {"RES", LineRes},   {"D5", 0x20},
                                                 {"D6", 0x40},       {"D7", 0x80}};

struct Dump {
    std::string timescale;
    std::vector<std::uint8_t> lines;  // the lines at each microsecond from 0 to the end time
    bool initialValuesAtZero = false;
};

// Reads the dump token by token, as VCD is defined; fails the test on a time that goes back.
Dump Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::map<std::string, std::uint8_t> lineOfId;
    Dump dump;
    std::string token;
    while (in >> token && token != "$enddefinitions") {
        if (token == "$var") {
            std::string type, size, id, name;
            in >> type >> size >> id >> name;
            EXPECT_EQ(size, "1");
            EXPECT_TRUE(LineOf.contains(name)) << name;
            lineOfId[id] = LineOf.at(name);
        } else if (token == "$timescale") {
            for (std::string part; in >> part && part != "$end";) dump.timescale += part;
        }
    }
    EXPECT_EQ(lineOfId.size(), 8u);
    in >> token;  // the $end of $enddefinitions
    std::uint8_t lines = 0;
    long long now = -1;
    while (in >> token) {
        if (token[0] == '#') {
            const long long t = std::stoll(token.substr(1));
            EXPECT_GE(t, now) << "time goes back";
            if (now < 0 && t == 0) dump.initialValuesAtZero = in >> token && token == "$dumpvars";
            for (; now >= 0 && static_cast<long long>(dump.lines.size()) < t; dump.lines.push_back(lines)) {}
            now = t;
        } else if (token[0] == '0' || token[0] == '1') {
            const std::uint8_t line = lineOfId.at(token.substr(1));
            lines = token[0] == '1' ? (lines | line) : (lines & ~line);
        }
    }
    return dump;
}

using VcdPortTest = testing_support::TempDirFixture;

// Guards against lines under the wrong names, a write whose byte repeats the last one taking no time,
// and a flush in the middle leaving a time mark that the next writes then contradict.
TEST_F(VcdPortTest, HoldsEveryWriteAtItsMicrosecondAcrossFlushes) {
    const auto path = dir / "wire.vcd";
    std::vector<std::uint8_t> written;
    {
        devices::VcdPort vcd(path.string());
        for (int i = 0; i < 3000; ++i) {
            const auto b = static_cast<std::uint8_t>((i * 37 / 5) ^ (i >> 3));  // with runs of repeats
            vcd.Write(b);
            written.push_back(b);
            if (i % 700 == 0 || i % 701 == 0) vcd.Flush();
        }
        vcd.Flush();
        EXPECT_TRUE(vcd.KeptEveryByte());
        const Dump flushed = Read(path);
        EXPECT_EQ(flushed.lines, written);  // complete at the flush, before the device goes
        vcd.Write(0x00);
        written.push_back(0x00);
    }
    const Dump dump = Read(path);
    EXPECT_EQ(dump.timescale, "1us");
    EXPECT_TRUE(dump.initialValuesAtZero);
    EXPECT_EQ(dump.lines, written);
}

std::string Text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// `lcdtool vcd` writes the dump of a trace with no flush before the end; the device behind a program
// flushes after every event. Guards against a flush's end time standing in the file as a time of its
// own where the next write repeats the lines (a command after a command), which the dump made from the
// trace lacks.
TEST_F(VcdPortTest, IsTheSameFileHoweverOftenItWasFlushed) {
    std::vector<std::uint8_t> writes;
    for (int i = 0; i < 3000; ++i) writes.push_back(static_cast<std::uint8_t>((i * 37 / 5) ^ (i >> 3)));
    for (std::size_t i = 0; i < 40; ++i) writes.push_back(0xF9);  // a run of repeats across flushes
    const auto once = dir / "once.vcd";
    const auto often = dir / "often.vcd";
    {
        devices::VcdPort vcd(once.string());
        for (std::uint8_t b : writes) vcd.Write(b);
    }
    {
        devices::VcdPort vcd(often.string());
        for (std::size_t i = 0; i < writes.size(); ++i) {
            vcd.Write(writes[i]);
            if (i % 7 == 0 || writes[i] == 0xF9 || (i + 1 < writes.size() && writes[i + 1] == writes[i])) vcd.Flush();
        }
    }
    EXPECT_EQ(Text(often), Text(once));
    EXPECT_EQ(Read(once).lines, writes);
}

TEST_F(VcdPortTest, AFileThatStopsTakingBytesIsReportedOnce) {
    testing::internal::CaptureStderr();
    {
        devices::VcdPort vcd("/dev/full");
        for (int flush = 0; flush < 3; ++flush) {
            vcd.Write(0x18);
            vcd.Flush();
        }
        EXPECT_FALSE(vcd.KeptEveryByte());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "Project1: VCD file /dev/full: No space left on device; the dump is incomplete, only its first 0 bytes were"
              " written\n");
}

// Where the file stops taking bytes, found in the whole dump of the same writes.
struct Cut {
    const char* name;
    std::size_t (*at)(const std::string& whole);
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.name; }

// Beyond what the captured stderr holds, which the file size limit counts too.
constexpr std::size_t Body = 2000;

class VcdCutTest : public testing_support::TempDirFixture, public ::testing::WithParamInterface<Cut> {
protected:
    // The same writes every time, with runs of repeats and flushes in between; the whole dump at the end.
    static void WriteDump(devices::VcdPort& vcd) {
        for (int i = 0; i < 4000; ++i) {
            vcd.Write(static_cast<std::uint8_t>((i * 37 / 5) ^ (i >> 3)));
            if (i % 1500 == 0) vcd.Flush();
        }
    }
};

// Guards against a dump that a full disk cut inside a line: its last time read "#1" after "#10807", as if
// time ran backwards, or its last value named no line. What is in the file must be whole lines, the
// start of the whole dump, and the loss line must count what is in the file.
TEST_P(VcdCutTest, AFileThatStopsTakingBytesEndsWithItsLastWholeLine) {
    const auto whole = dir / "whole.vcd";
    {
        devices::VcdPort vcd(whole.string());
        WriteDump(vcd);
    }
    const std::string all = Text(whole);
    const std::size_t limit = GetParam().at(all);
    ASSERT_LT(limit, all.size());
    const std::string kept = all.substr(0, all.rfind('\n', limit - 1) + 1);

    const auto cut = dir / "cut.vcd";
    testing::internal::CaptureStderr();
    {
        devices::VcdPort vcd(cut.string());
        testing_support::FileSizeLimit limited(limit);
        WriteDump(vcd);
        vcd.Flush();
        EXPECT_FALSE(vcd.KeptEveryByte());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Text(cut), kept);
    EXPECT_EQ(err, "Project1: VCD file " + cut.string() + ": File too large; the dump is incomplete, only its first " +
                       std::to_string(kept.size()) + " bytes were written\n");
    std::istringstream lines(Text(cut));
    long long last = -1, latest = -1;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('#')) latest = std::max(latest, last = std::stoll(line.substr(1)));
    }
    EXPECT_EQ(last, latest) << "time goes back at the end";
}

INSTANTIATE_TEST_SUITE_P(
    Places, VcdCutTest,
    ::testing::Values(Cut{"InATime", [](const std::string& all) { return all.find("\n#", Body) + 3; }},
                      Cut{"InAValueChange", [](const std::string& all) { return all.find("\n1", Body) + 2; }},
                      Cut{"AfterALine", [](const std::string& all) { return all.find('\n', Body) + 1; }},
                      Cut{"InTheHeader", [](const std::string& all) { return all.find("$timescale") + 5; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
