#include "emulator/model/Pcd8544.h"

#include "emulator/model/ModuleLines.h"

namespace emulator {
namespace {

using lines::Dc;
using lines::Res;
using lines::Sce;
using lines::Sclk;
using lines::Sdin;

// Instruction groups, told apart by the highest set bit of the command byte (the data sheet's layout).
constexpr std::uint8_t GroupSetXOrVop = 0x80;        // H=0: 1XXX XXXX set X;  H=1: 1VVV VVVV set Vop
constexpr std::uint8_t GroupSetY = 0x40;             // H=0: 0100 0YYY
constexpr std::uint8_t GroupFunctionSet = 0x20;      // both: 0010 0PVH
constexpr std::uint8_t GroupBias = 0x10;             // H=1: 0001 0BBB
constexpr std::uint8_t GroupDisplayControl = 0x08;   // H=0: 0000 1D0E
constexpr std::uint8_t GroupTemperature = 0x04;      // H=1: 0000 01TT

}  // namespace

Pcd8544::Pcd8544() {
    // The RAM is undefined at power-on. A fixed pattern with no zero byte shows a driver that forgets
    // to clear.
    for (int i = 0; i < RamSize; ++i) ram_[i] = static_cast<std::uint8_t>((i * 7 + 0x55) | 0x01);
    Reset();
}

void Pcd8544::Reset() {
    // The registers go to their reset values; the RAM keeps its contents.
    shift_ = 0;
    bitCount_ = 0;
    x_ = 0;
    y_ = 0;
    powerDown_ = true;
    vertical_ = false;
    extended_ = false;
    mode_ = DisplayMode::Blank;
    vop_ = 0;
    bias_ = 0;
    temperature_ = 0;
    ++changes_;
}

void Pcd8544::Feed(const std::uint8_t* lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Feed(lines[i]);
}

void Pcd8544::Feed(std::uint8_t lines) {
    const std::uint8_t rising = static_cast<std::uint8_t>(lines & ~previous_);
    previous_ = lines;
    if (!(lines & Res)) {  // held in reset; any byte being shifted is lost
        Reset();
        return;
    }
    if (lines & Sce) {  // disabled: the interface stays in its initial state, a partial byte is dropped
        bitCount_ = 0;
        return;
    }
    if (!(rising & Sclk)) return;
    shift_ = static_cast<std::uint8_t>((shift_ << 1) | ((lines & Sdin) ? 1 : 0));
    if (++bitCount_ < 8) return;
    bitCount_ = 0;
    ++bytes_;
    // D/C is sampled with the eighth bit.
    Execute(shift_, (lines & Dc) != 0);
}

void Pcd8544::Execute(std::uint8_t byte, bool data) {
    if (data) {
        WriteData(byte);
    } else {
        Command(byte);
    }
}

void Pcd8544::WriteData(std::uint8_t byte) {
    ++dataBytes_;
    ram_[y_ * Columns + x_] = byte;
    ++changes_;
    if (!vertical_) {
        if (++x_ == Columns) {
            x_ = 0;
            if (++y_ == Banks) y_ = 0;
        }
    } else if (++y_ == Banks) {
        y_ = 0;
        if (++x_ == Columns) x_ = 0;
    }
}

void Pcd8544::Command(std::uint8_t byte) {
    // Bytes that match no instruction under the current H are reserved and do nothing.
    if (byte & GroupSetXOrVop) {
        const int value = byte & 0x7F;
        if (extended_) {
            vop_ = value;
        } else if (value < Columns) {
            x_ = value;
        } else {
            ++violations_;
        }
    } else if (byte & GroupSetY) {
        if (extended_ || (byte & 0x38) != 0) return;
        const int bank = byte & 0x07;
        if (bank < Banks) {
            y_ = bank;
        } else {
            ++violations_;
        }
    } else if (byte & GroupFunctionSet) {
        if (byte & 0x18) return;
        powerDown_ = (byte & 0x04) != 0;
        vertical_ = (byte & 0x02) != 0;
        extended_ = (byte & 0x01) != 0;
        ++changes_;
    } else if (byte & GroupBias) {
        if (extended_ && !(byte & 0x08)) bias_ = byte & 0x07;
    } else if (byte & GroupDisplayControl) {
        if (extended_ || (byte & 0x02)) return;
        const bool d = (byte & 0x04) != 0;
        const bool e = (byte & 0x01) != 0;
        mode_ = d ? (e ? DisplayMode::Inverse : DisplayMode::Normal)
                  : (e ? DisplayMode::AllOn : DisplayMode::Blank);
        ++changes_;
    } else if (byte & GroupTemperature) {
        if (extended_) temperature_ = byte & 0x03;
    }
    // 0x00 is no operation; 0x01 to 0x03 are reserved.
}

bool Pcd8544::PixelDark(int x, int y) const {
    if (powerDown_) return false;
    switch (mode_) {
        case DisplayMode::Blank: return false;
        case DisplayMode::AllOn: return true;
        case DisplayMode::Normal: return (ram_[(y / 8) * Columns + x] >> (y % 8)) & 1;
        case DisplayMode::Inverse: return !((ram_[(y / 8) * Columns + x] >> (y % 8)) & 1);
    }
    return false;
}

}  // namespace emulator
