#pragma once
// Reads a trace of port writes as the controller's serial interface sees it, and says what each framed
// byte does and where the wire breaks the controller's rules (pcd8544 facts: lines, instruction sets,
// addresses). For lcdtool decode; the display model (Pcd8544) stays the judge of what is shown.
//
// It hands out each line as soon as a write completes it and keeps nothing of earlier writes, so that a
// trace of any size, however many faults it holds, is decoded in the same memory.
//
// Line roles as in Pcd8544.h: bit 0 SCLK, bit 1 SDIN, bit 2 D/C, bit 3 SCE (active low), bit 4 RES
// (active low).

#include <cstdint>
#include <string>
#include <vector>

namespace emulator {

enum class WireFault : std::uint8_t {
    CutShort,         // SCE went high with 1 to 7 bits of a byte shifted
    DcChanged,        // D/C differed between the rising edges of one byte
    SetupTime,        // SDIN changed in the write that raised SCLK
    AddressRange,     // set X above 83 or set Y above 5
    DataPoweredDown,  // a data byte while PD = 1
    WrongSet,         // an instruction of the other instruction set than H selects
    NoReset,          // a byte before any low pulse of RES
};

struct WireEntry {
    std::uint64_t write;  // the number of writes up to and including the one that completed it, from 1
    bool fault;           // a fault line; else a framed byte
    WireFault kind;       // when fault
    bool data;            // when a byte: D/C with its eighth bit
    std::uint8_t byte;
    std::string text;     // what the command does, or what the fault is
};

class WireDecoder {
public:
    void Feed(std::uint8_t lines);
    // What the last Feed completed, in order: the faults it found and the byte it framed, at most a
    // few entries; the next Feed replaces them.
    const std::vector<WireEntry>& Finished() const { return finished_; }
    // Whether any write so far broke a rule of the wire.
    bool Faulty() const { return faulty_; }

    // The line as lcdtool decode prints it: "C 21 function set: ...", "D 00", "! write 12: ...".
    static std::string Line(const WireEntry& entry);

private:
    void Fault(WireFault kind, std::string text);
    void Framed(std::uint8_t byte, bool data);
    std::string Command(std::uint8_t byte);

    std::vector<WireEntry> finished_;
    bool faulty_ = false;
    std::uint64_t writes_ = 0;
    std::uint8_t previous_ = 0;
    bool resLowSeen_ = false;
    bool resetDone_ = false;
    bool noResetReported_ = false;
    int bitCount_ = 0;
    std::uint8_t shift_ = 0;
    bool firstDc_ = false;
    bool dcChanged_ = false;
    bool powerDown_ = true;
    bool extended_ = false;
};

}  // namespace emulator
