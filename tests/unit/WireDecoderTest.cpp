// The wire decoder against traces built from the wire protocol (WireBytes) and hand-made port writes:
// a clean start-up reads back as exactly the bytes that were framed, with no fault; each kind of fault
// of the wire is found, once, and nothing else is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WireBytes.h"
#include "emulator/wire/WireDecoder.h"

namespace {

using emulator::WireDecoder;
using emulator::WireEntry;
using emulator::WireFault;
using testing_support::WireBytes;

// Lines with the interface idle after the start-up: SCE high, RES high, D5 to D7 set.
constexpr std::uint8_t Idle = 0xF8;
constexpr std::uint8_t Selected = 0xF0;  // SCE low, SCLK low, SDIN 0, D/C 0
constexpr std::uint8_t Clock = 0x01;
constexpr std::uint8_t Bit = 0x02;
constexpr std::uint8_t Data = 0x04;

// Every line of a trace, as lcdtool decode prints them one write after another.
struct Decoding {
    std::vector<WireEntry> entries;
    bool faulty = false;
};

Decoding Decoded(const std::vector<std::uint8_t>& bytes) {
    WireDecoder decoder;
    Decoding decoding;
    for (std::uint8_t byte : bytes) {
        decoder.Feed(byte);
        decoding.entries.insert(decoding.entries.end(), decoder.Finished().begin(), decoder.Finished().end());
    }
    decoding.faulty = decoder.Faulty();
    return decoding;
}

std::vector<WireFault> Faults(const Decoding& decoding) {
    std::vector<WireFault> faults;
    for (const WireEntry& entry : decoding.entries) {
        if (entry.fault) faults.push_back(entry.kind);
    }
    return faults;
}

// `count` zero bits, each a low and a rising SCLK with the lines `base`.
WireBytes& ZeroBits(WireBytes& wire, int count, std::uint8_t base = Selected) {
    for (int i = 0; i < count; ++i) wire.Raw(base).Raw(base | Clock);
    return wire;
}

TEST(WireDecoder, ReadsAStartUpAsTheFramedBytesWithoutFaults) {
    WireBytes wire;
    wire.StartUp().Text("Ab").Goto(83, 5).Command(0x0D).Raw(0x00);
    const Decoding decoding = Decoded(wire.Bytes());
    EXPECT_FALSE(decoding.faulty);
    std::vector<WireBytes::Framed> read;
    for (const WireEntry& entry : decoding.entries) read.push_back({entry.data, entry.byte});
    ASSERT_EQ(read.size(), wire.FramedBytes().size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].data, wire.FramedBytes()[i].data) << "byte " << i;
        EXPECT_EQ(read[i].byte, wire.FramedBytes()[i].byte) << "byte " << i;
    }
}

struct FaultCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<WireFault> faults;
};

std::vector<FaultCase> FaultCases() {
    std::vector<FaultCase> cases;
    {
        WireBytes wire;
        wire.StartUp().Raw(Selected);
        ZeroBits(wire, 3).Raw(Idle);
        cases.push_back({"SCE high after three bits", wire.Bytes(), {WireFault::CutShort}});
    }
    {
        WireBytes wire;
        wire.StartUp().Raw(Selected);
        ZeroBits(wire, 7);
        wire.Raw(Selected | Data).Raw(Selected | Data | Clock).Raw(Idle);
        cases.push_back({"D/C raised before the eighth bit", wire.Bytes(), {WireFault::DcChanged}});
    }
    {
        WireBytes wire;
        wire.StartUp().Raw(Selected).Raw(Selected | Bit | Clock).Raw(Selected);
        ZeroBits(wire, 7).Raw(Idle);  // 0x80: set X 0, a good command otherwise
        cases.push_back({"SDIN and SCLK in one write", wire.Bytes(), {WireFault::SetupTime}});
    }
    {
        WireBytes wire;
        wire.StartUp().Command(0x80 | 84).Command(0x40 | 6).Goto(83, 5);
        cases.push_back(
            {"set X 84 and set Y 6", wire.Bytes(), {WireFault::AddressRange, WireFault::AddressRange}});
    }
    {
        WireBytes wire;
        wire.StartUp().Command(0x24).Data(0x01).Command(0x20).Data(0x01);
        cases.push_back({"data while powered down", wire.Bytes(), {WireFault::DataPoweredDown}});
    }
    {
        WireBytes wire;
        wire.StartUp().Command(0x13).Command(0x05).Command(0x21).Command(0x40).Command(0x0C).Command(0x20);
        cases.push_back({"each set's commands under the other",
                         wire.Bytes(),
                         {WireFault::WrongSet, WireFault::WrongSet, WireFault::WrongSet, WireFault::WrongSet}});
    }
    {
        WireBytes wire(Idle);
        wire.Raw(Idle).Command(0x20).Command(0x0C);
        cases.push_back({"commands without a reset pulse", wire.Bytes(), {WireFault::NoReset}});
    }
    {
        WireBytes wire;
        wire.StartUp().Raw(Selected);
        ZeroBits(wire, 4).Raw(0x00);
        cases.push_back({"a reset during a byte is no fault of the wire", wire.Bytes(), {}});
    }
    return cases;
}

TEST(WireDecoder, FindsEachFaultOfTheWire) {
    for (const FaultCase& c : FaultCases()) {
        EXPECT_EQ(Faults(Decoded(c.bytes)), c.faults) << c.name;
    }
}

TEST(WireDecoder, SaysWhatEachCommandDoesUnderItsInstructionSet) {
    struct Case {
        std::vector<std::uint8_t> commands;  // the last one is looked at
        const char* line;
    };
    const std::vector<Case> cases{
        {{0x21}, "C 21 function set: active, horizontal, extended"},
        {{0x26}, "C 26 function set: power-down, vertical, basic"},
        {{0x20, 0x80}, "C 80 set X 0"},
        {{0x20, 0xD3}, "C D3 set X 83"},
        {{0x20, 0x45}, "C 45 set Y 5"},
        {{0x20, 0x08}, "C 08 display control: blank"},
        {{0x20, 0x0C}, "C 0C display control: normal"},
        {{0x20, 0x09}, "C 09 display control: all segments on"},
        {{0x20, 0x0D}, "C 0D display control: inverse"},
        {{0x21, 0xC2}, "C C2 set Vop 0x42"},
        {{0x21, 0x13}, "C 13 bias system 3"},
        {{0x21, 0x06}, "C 06 temperature control 2"},
        {{0x20, 0x00}, "C 00 no operation"},
        {{0x20, 0x03}, "C 03 reserved"},
    };
    for (const Case& c : cases) {
        WireBytes wire;
        wire.StartUp();
        for (std::uint8_t command : c.commands) wire.Command(command);
        const Decoding decoding = Decoded(wire.Bytes());
        EXPECT_FALSE(decoding.faulty) << c.line;
        EXPECT_EQ(WireDecoder::Line(decoding.entries.back()), c.line);
    }
}

TEST(WireDecoder, NamesTheWriteOfAFault) {
    WireBytes wire;
    wire.StartUp();
    const std::size_t before = wire.Bytes().size();
    wire.Command(0x80 | 90);
    const Decoding decoding = Decoded(wire.Bytes());
    ASSERT_TRUE(decoding.faulty);
    EXPECT_EQ(WireDecoder::Line(decoding.entries.back()), "C DA set X 90");
    const WireEntry& fault = decoding.entries[decoding.entries.size() - 2];
    // The eighth rising edge of SCLK completes the byte; two writes (SCE high, then idle) follow it.
    EXPECT_EQ(WireDecoder::Line(fault), "! write " + std::to_string(wire.Bytes().size() - 1) +
                                            ": set X 90: X is 0 to 83");
    EXPECT_GT(fault.write, before);
}

}  // namespace

// Guards against a decoder that gathers every line of a trace before any is printed: a long trace of
// faults then took gigabytes. Each line is handed out by the write that completes it, and a write that
// completes none leaves nothing over from earlier writes.
TEST(WireDecoder, HandsOutEachLineAsItsWriteCompletesItAndKeepsNoneOfThem) {
    WireBytes startUp;
    startUp.StartUp();
    WireDecoder decoder;
    for (std::uint8_t byte : startUp.Bytes()) decoder.Feed(byte);
    ASSERT_FALSE(decoder.Faulty());
    // The densest faults a wire can carry: SDIN rises with every rising edge of SCLK, and each eighth edge
    // frames the command 0xFF, set X 127.
    std::uint64_t write = startUp.Bytes().size();
    for (int byte = 0; byte < 4000; ++byte) {
        for (int bit = 1; bit <= 8; ++bit) {
            decoder.Feed(Selected);
            ++write;
            ASSERT_TRUE(decoder.Finished().empty()) << "write " << write;
            decoder.Feed(Selected | Bit | Clock);
            ++write;
            std::vector<std::string> lines;
            for (const WireEntry& entry : decoder.Finished()) {
                EXPECT_EQ(entry.write, write);
                lines.push_back(WireDecoder::Line(entry));
            }
            const std::string at = "! write " + std::to_string(write) + ": ";
            std::vector<std::string> expected{at + "SDIN changed in the write that raised SCLK"};
            if (bit == 8) expected.insert(expected.end(), {at + "set X 127: X is 0 to 83", "C FF set X 127"});
            ASSERT_EQ(lines, expected) << "byte " << byte << ", bit " << bit;
        }
    }
    EXPECT_TRUE(decoder.Faulty());
}
