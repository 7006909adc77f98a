/*
 * Composes expected port sequences step by step, with each call appending to the same byte list
 * and returning the object for chaining. `lines_` holds the last image written, and each step
 * derives its writes from it, so the order of calls changes the bytes. Framed steps go through
 * Send and FramedByte, while Run clocks its bits itself through Raw.
 */
#include "WireBytes.h"

#include <initializer_list>
#include <sstream>
#include <stdexcept>

#include "ProbePort.h"
#include "text/GlyphTable.h"

namespace testing_support {

namespace {

constexpr int Columns = 84;
constexpr int Banks = 6;

}  // namespace

WireBytes& WireBytes::Raw(std::uint8_t b) {
    bytes_.push_back(b);
    lines_ = b;
    return *this;
}

WireBytes& WireBytes::Send(bool data, std::uint8_t b) {
    const auto framed = FramedByte(lines_, data, b);
    bytes_.insert(bytes_.end(), framed.begin(), framed.end());
    framed_.push_back({data, b});
    return *this;
}

WireBytes& WireBytes::Command(std::uint8_t b) { return Send(false, b); }

WireBytes& WireBytes::Data(std::uint8_t b) { return Send(true, b); }

WireBytes& WireBytes::Data(const std::vector<std::uint8_t>& bytes) {
    for (const std::uint8_t b : bytes) Send(true, b);
    return *this;
}

// Neither value is checked: x has to be 0 to 83 and y 0 to 5, or the bits mix into another
// command. Column 5 in bank 2 gives 0x85, 0x42.
WireBytes& WireBytes::Goto(int x, int y) {
    Command(static_cast<std::uint8_t>(0x80 | x));
    return Command(static_cast<std::uint8_t>(0x40 | y));
}

WireBytes& WireBytes::Clear() {
    for (int bank = 0; bank < Banks; ++bank) {
        Goto(0, bank);
        for (int x = 0; x < Columns; ++x) Data(0x00);
    }
    return *this;
}

WireBytes& WireBytes::StartUp(std::uint8_t vop, std::uint8_t bias) {
    Raw(0x00);
    Raw(0xE8);
    Raw(0xF8);
    // Function set (extended), set Vop, bias system, function set (basic), all segments on.
    for (const int c : {0x21, 0x80 | vop, 0x10 | bias, 0x20, 0x09}) Command(static_cast<std::uint8_t>(c));
    Clear();
    Command(0x08);
    Command(0x0C);
    return Goto(0, 0);
}

WireBytes& WireBytes::Text(const std::string& text) {
    for (const char c : text) {
        // Where char is signed, codes above 127 would be negative; the cast lets the range check
        // skip them.
        const auto code = static_cast<std::uint8_t>(c);
        if (code < GlyphFirstCode || code > GlyphLastCode) continue;
        for (const std::uint8_t column : GlyphTable[code - GlyphFirstCode]) Data(column);
        Data(0x00);
    }
    return *this;
}

WireBytes& WireBytes::Frame(const std::string& screen) {
    std::istringstream in(screen);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) {
        // All lines are checked before the first byte is sent, so a throw leaves the sequence as
        // it was.
        if (row.size() != Columns || row.find_first_not_of("#.") != std::string::npos) {
            throw std::invalid_argument("not a screen: a line is not 84 '#' or '.'");
        }
        rows.push_back(row);
    }
    if (rows.size() != 8 * Banks) throw std::invalid_argument("not a screen: not 48 lines");
    Clear();
    for (int bank = 0; bank < Banks; ++bank) {
        Goto(0, bank);
        for (int x = 0; x < Columns; ++x) {
            std::uint8_t b = 0;
            // The top row of a bank is bit 0: dark pixels in its rows 0 and 3 give 0x09.
            for (int k = 0; k < 8; ++k) b |= rows[8 * bank + k][x] == '#' ? std::uint8_t(1u << k) : 0;
            Data(b);
        }
    }
    return Goto(0, 0);
}

WireBytes& WireBytes::Run(int x, int y, const std::vector<std::uint8_t>& bytes) {
    auto send = [this](bool data, std::uint8_t b) {
        for (int bit = 7; bit >= 0; --bit) {
            // SCLK, SDIN, D/C and SCE low, then D/C and the data bit as they are to be.
            std::uint8_t low = lines_ & 0xF0;
            if (data) low |= 0x04;
            if ((b >> bit) & 1) low |= 0x02;
            // The mask also clears SCE, so the first write of the run selects the controller, and
            // it stays selected between bytes.
            Raw(low);
            Raw(lines_ | 0x01);
        }
        // Raw records port bytes only, so the framed byte is noted here.
        framed_.push_back({data, b});
    };
    send(false, static_cast<std::uint8_t>(0x80 | x));
    send(false, static_cast<std::uint8_t>(0x40 | y));
    for (const std::uint8_t b : bytes) send(true, b);
    return Raw(lines_ | 0x08);
}

WireBytes& WireBytes::ClearBytes() {
    bytes_.clear();
    framed_.clear();
    return *this;
}

}  // namespace testing_support
