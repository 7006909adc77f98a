/*
 * Rebuilds bytes from successive samples of the port's lines and turns them into printable
 * entries. Feed compares a write with the one before, shifts in a bit at each rising SCLK and
 * hands the byte to Framed at the eighth, which asks Command for the meaning of a command. Command
 * also tracks power-down and the instruction set, by which later bytes are judged, so writes must
 * be fed in trace order.
 */
#include "emulator/wire/WireDecoder.h"

#include <cstdio>

#include "emulator/model/ModuleLines.h"
#include "runtime/Hex.h"

namespace emulator {
namespace {

using lines::Dc;
using lines::Res;
using lines::Sce;
using lines::Sclk;
using lines::Sdin;


}  // namespace

// Stamps the entry with the current count, so Feed has to count the write before it looks for
// faults. faulty_ stays set for good, while finished_ lasts only until the next Feed.
void WireDecoder::Fault(WireFault kind, std::string text) {
    finished_.push_back({writes_, true, kind, false, 0, std::move(text)});
    faulty_ = true;
}

void WireDecoder::Feed(std::uint8_t lines) {
    finished_.clear();
    ++writes_;
    const std::uint8_t changed = static_cast<std::uint8_t>(lines ^ previous_);
    const bool first = writes_ == 1;
    previous_ = lines;
    if (!(lines & Res)) {  // the reset interrupts any transmission; not a fault of the wire
        // Back to power-down and the basic set. shift_ may keep old bits, since eight new ones
        // push them out before it is read.
        resLowSeen_ = true;
        bitCount_ = 0;
        powerDown_ = true;
        extended_ = false;
        return;
    }
    if (resLowSeen_) resetDone_ = true;
    if (lines & Sce) {
        if (bitCount_ > 0) {
            Fault(WireFault::CutShort, "SCE went high after " + std::to_string(bitCount_) +
                                           " bits of a byte: the byte is dropped");
        }
        bitCount_ = 0;
        return;
    }
    // On the first write the lines before it are unknown: no edge can be seen.
    if (first || !(changed & lines & Sclk)) return;
    if (changed & Sdin) Fault(WireFault::SetupTime, "SDIN changed in the write that raised SCLK");
    const bool dc = (lines & Dc) != 0;
    if (bitCount_ == 0) {
        firstDc_ = dc;
        dcChanged_ = false;
    } else if (dc != firstDc_ && !dcChanged_) {
        Fault(WireFault::DcChanged, "D/C changed during a byte");
        dcChanged_ = true;
    }
    // Most significant bit first: 0, 0, 1, 0, 0, 0, 0, 1 gives 0x21.
    shift_ = static_cast<std::uint8_t>((shift_ << 1) | ((lines & Sdin) ? 1 : 0));
    if (++bitCount_ < 8) return;
    bitCount_ = 0;
    Framed(shift_, dc);
}

// `data` is D/C at the eighth bit, even where it changed during the byte. A missing reset is
// reported for the first byte only.
void WireDecoder::Framed(std::uint8_t byte, bool data) {
    if (!resetDone_ && !noResetReported_) {
        Fault(WireFault::NoReset, "a byte before any reset pulse (RES low)");
        noResetReported_ = true;
    }
    if (data) {
        if (powerDown_) Fault(WireFault::DataPoweredDown, "display data while powered down");
        finished_.push_back({writes_, false, WireFault::CutShort, true, byte, {}});
        return;
    }
    // Command adds its own faults to finished_, so they stand before the entry of the byte.
    std::string text = Command(byte);
    finished_.push_back({writes_, false, WireFault::CutShort, false, byte, text});
}

std::string WireDecoder::Command(std::uint8_t byte) {
    // Reads extended_ to say which set was wrong, so it fits only an instruction already known to
    // belong to the other one.
    const auto wrongSet = [&](const std::string& what) {
        Fault(WireFault::WrongSet, what + (extended_ ? " is a basic-set command, sent under the extended set"
                                                     : " is an extended-set command, sent under the basic set"));
        return what + " (ignored)";
    };
    if (byte == 0x00) return "no operation";
    if ((byte & 0xF8) == 0x20) {
        powerDown_ = byte & 0x04;
        extended_ = byte & 0x01;
        return std::string("function set: ") + (powerDown_ ? "power-down" : "active") + ", " +
               ((byte & 0x02) ? "vertical" : "horizontal") + ", " + (extended_ ? "extended" : "basic");
    }
    if (byte & 0x80) {
        const int value = byte & 0x7F;
        if (extended_) return "set Vop 0x" + runtime::HexByte(static_cast<std::uint8_t>(value));
        if (value > 83) Fault(WireFault::AddressRange, "set X " + std::to_string(value) + ": X is 0 to 83");
        return "set X " + std::to_string(value);
    }
    if ((byte & 0xF8) == 0x40) {
        const int value = byte & 0x07;
        if (extended_) return wrongSet("set Y " + std::to_string(value));
        if (value > 5) Fault(WireFault::AddressRange, "set Y " + std::to_string(value) + ": Y is 0 to 5");
        return "set Y " + std::to_string(value);
    }
    if ((byte & 0xFA) == 0x08) {
        static const char* modes[] = {"blank", "all segments on", "normal", "inverse"};
        // Bit 2 moves to bit 1 and joins bit 0 as the index: 0x0C gives 2, "normal", and 0x09
        // gives 1, "all segments on".
        const std::string what = std::string("display control: ") + modes[((byte >> 1) & 2) | (byte & 1)];
        return extended_ ? wrongSet(what) : what;
    }
    if ((byte & 0xF8) == 0x10) {
        const std::string what = "bias system " + std::to_string(byte & 0x07);
        return extended_ ? what : wrongSet(what);
    }
    if ((byte & 0xFC) == 0x04) {
        const std::string what = "temperature control " + std::to_string(byte & 0x03);
        return extended_ ? what : wrongSet(what);
    }
    return "reserved";
}

std::string WireDecoder::Line(const WireEntry& entry) {
    if (entry.fault) return "! write " + std::to_string(entry.write) + ": " + entry.text;
    if (entry.data) return "D " + runtime::HexByte(entry.byte);
    return "C " + runtime::HexByte(entry.byte) + " " + entry.text;
}

}  // namespace emulator
