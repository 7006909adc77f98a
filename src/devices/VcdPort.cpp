/*
 * Turns port writes into VCD text that goes out through a TraceFile. Both constructors append the
 * header first, so the signal declarations stand before the values. Write uses the count of
 * earlier writes as the time and gives all eight lines for the first write, then only the changed
 * ones. Flush closes the dump with the time of the next write, and Mark keeps the two from stating
 * one time twice.
 */
#include "devices/VcdPort.h"

#include <array>
#include <string_view>
#include <utility>

namespace devices {
namespace {

struct Signal {
    const char* name;
    char id;  // the VCD identifier code
};

// Bit n of the data register drives data line Dn (display/PortLines.h).
constexpr std::array<Signal, 8> Signals{{{"SCLK", 'a'},
                                         {"SDIN", 'b'},
                                         {"DC", 'c'},
                                         {"SCE", 'd'},
                                         {"RES", 'e'},
                                         {"D5", 'f'},
                                         {"D6", 'g'},
                                         {"D7", 'h'}}};

std::string Header() {
    std::string text =
        "$version Project1 $end\n"
        "$comment Parallel port data lines D0 to D7 as they drive the PCD8544 display. One port write per"
        " microsecond, about what one port write takes on an ISA bus: the times show the order and rough pace of"
        " the writes, not when they happened. $end\n"
        "$timescale 1 us $end\n"
        "$scope module lpt $end\n";
    for (const Signal& signal : Signals) {
        text += std::string("$var wire 1 ") + signal.id + ' ' + signal.name + " $end\n";
    }
    text += "$upscope $end\n$enddefinitions $end\n";
    return text;
}

void AppendBit(std::string& text, std::uint8_t value, std::size_t bit) {
    text += (value >> bit) & 1 ? '1' : '0';
    text += Signals[bit].id;
    text += '\n';
}

}  // namespace

VcdPort::VcdPort(TraceFileOpening opened) : file_(std::move(opened), "dump", TraceFile::Unit::Line) {
    file_.Append(Header());
}

VcdPort::VcdPort(const std::string& path) : file_(path, FileKind, "dump", TraceFile::Unit::Line) {
    file_.Append(Header());
}

// The test of writes_ lets time 0 through at the first write, when marked_ is already 0 though no
// time has been put out. After one write, a Flush appends #1, and the Mark(1) of the second write
// then adds nothing.
void VcdPort::Mark(unsigned long long time) {
    if (writes_ > 0 && marked_ == time) return;
    file_.Append("#" + std::to_string(time) + "\n");
    marked_ = time;
}

void VcdPort::Write(std::uint8_t value) {
    if (file_.Lost()) return;
    std::string text;
    if (writes_ == 0) {
        Mark(0);
        text = "$dumpvars\n";
        for (std::size_t bit = 0; bit < Signals.size(); ++bit) AppendBit(text, value, bit);
        text += "$end\n";
    } else {
        // A write that changes nothing gets its time too: a flush's end time would otherwise stand where
        // a dump written without that flush has none.
        Mark(writes_);
        // With lines_ at 0x01 and a value of 0x03 the XOR is 0x02, so the one change appended is
        // 1b.
        for (std::size_t bit = 0; bit < Signals.size(); ++bit) {
            if (((value ^ lines_) >> bit) & 1) AppendBit(text, value, bit);
        }
    }
    file_.Append(text);
    lines_ = value;
    ++writes_;
}

void VcdPort::Flush() {
    if (writes_ > 0) Mark(writes_);
    file_.Flush();
}

}  // namespace devices
