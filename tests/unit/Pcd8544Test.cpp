// The emulated controller against the data sheet: serial framing, every instruction under H = 0 and
// H = 1, addressing with wrap-around, and what the panel shows in each mode.

#include <gtest/gtest.h>

#include <vector>

#include "ProbePort.h"
#include "emulator/model/Pcd8544.h"

using emulator::Pcd8544;
using testing_support::FramedByte;

namespace {

using Mode = Pcd8544::DisplayMode;

// Drives the emulator's lines the way the wire protocol does, independently of the link's code.
class Wire {
public:
    // Starts with 0xF8: reset (0x10) and SCE (0x08) high, D/C (0x04), SDIN (0x02) and clock (0x01)
    // low. The controller is then unselected and out of reset, and the first clock rise of a byte
    // is a real edge.
    explicit Wire(Pcd8544& display) : display_(display) { Put(0xF8); }
    // Remembers the levels, so that a caller can derive the next state from Lines() by changing a
    // single bit and leave the others as they were.
    void Put(std::uint8_t lines) {
        lines_ = lines;
        display_.Feed(lines);
    }
    void Command(std::uint8_t b) { Send(false, b); }
    void Data(std::uint8_t b) { Send(true, b); }
    // Clocks `count` bits of b (from the top) with SCE low, without ending the byte.
    void PartialBits(std::uint8_t b, int count, bool dc) {
        // D/C is set while the previous SCE level still holds, and only then does SCE go low.
        Put(dc ? (lines_ | 0x04) : (lines_ & ~0x04));
        Put(lines_ & ~0x08);
        // For each bit the clock falls, SDIN takes its level, and the clock rises last, because
        // the rising edge takes the bit. A count of 5 sends bits 7 to 3. The count must not exceed
        // 8, or the shift would become negative. Afterwards the clock is high and SCE low, so a
        // test that goes on by hand must lower the clock before its next bit.
        for (int bit = 7; bit > 7 - count; --bit) {
            Put(lines_ & ~0x01);
            Put(((b >> bit) & 1) ? (lines_ | 0x02) : (lines_ & ~0x02));
            Put(lines_ | 0x01);
        }
    }
    std::uint8_t Lines() const { return lines_; }

private:
    // Whole bytes take their line states from FramedByte, starting at the current levels; only
    // PartialBits and the tests shape single edges by hand.
    void Send(bool dc, std::uint8_t b) {
        for (std::uint8_t lines : FramedByte(lines_, dc, b)) display_.Feed(lines);
    }
    Pcd8544& display_;
    std::uint8_t lines_ = 0;
};

class Pcd8544Test : public ::testing::Test {
protected:
    Pcd8544 display;
    // Must stay declared after display: members are built in order, and the constructor of Wire
    // feeds the display at once.
    Wire wire{display};
};

// No reset pulse was sent before these checks, so the state comes from construction alone. As the
// RAM does not start cleared, a test may only expect contents for bytes that it has written
// itself.
TEST_F(Pcd8544Test, StartsInResetStateWithANonZeroRamPattern) {
    EXPECT_TRUE(display.PowerDown());
    EXPECT_EQ(display.Mode(), Mode::Blank);
    EXPECT_EQ(display.X(), 0);
    EXPECT_EQ(display.Y(), 0);
    for (auto b : display.Ram()) ASSERT_NE(b, 0);
}

// One instruction byte and the whole state expected after it. A row for an ignored byte repeats
// the starting values, so an unwanted side effect on another register fails too.
struct InstructionCase {
    const char* name;
    bool extended;  // H when the byte is sent
    std::uint8_t byte;
    int x, y;  // expected address afterwards (starting from 5, 2)
    int vop, bias, temperature;
    Mode mode;  // expected display mode (starting from Normal)
    bool powerDown, vertical, h;
    int violations;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it, a failure would print the case as raw bytes.
void PrintTo(const InstructionCase& c, std::ostream* os) { *os << c.name; }

class InstructionTest : public Pcd8544Test, public ::testing::WithParamInterface<InstructionCase> {};

TEST_P(InstructionTest, DecodesUnderTheCurrentInstructionSet) {
    const InstructionCase& c = GetParam();
    // 0x20 must come first: it selects H = 0, under which the next three bytes mean normal mode, X
    // = 5 and Y = 2. The optional 0x21 comes last for the same reason, as display control and the
    // Y address are ignored under H = 1.
    wire.Command(0x20);
    wire.Command(0x0C);
    wire.Command(0x85);
    wire.Command(0x42);
    if (c.extended) wire.Command(0x21);
    const auto ramBefore = display.Ram();
    wire.Command(c.byte);

    EXPECT_EQ(display.X(), c.x);
    EXPECT_EQ(display.Y(), c.y);
    EXPECT_EQ(display.Vop(), c.vop);
    EXPECT_EQ(display.Bias(), c.bias);
    EXPECT_EQ(display.TemperatureCoefficient(), c.temperature);
    EXPECT_EQ(display.Mode(), c.mode);
    EXPECT_EQ(display.PowerDown(), c.powerDown);
    EXPECT_EQ(display.VerticalAddressing(), c.vertical);
    EXPECT_EQ(display.ExtendedInstructions(), c.h);
    EXPECT_EQ(display.ProtocolViolations(), c.violations);
    EXPECT_EQ(display.Ram(), ramBefore);  // commands never touch the RAM
}

using M = Mode;
// The operand is in the low bits: 0xD3 is 0x80 + 83, the last column, while 0xD4 asks for column
// 84, leaves X at 5 and counts one violation. 0x46 does the same for bank 6. Reserved bytes such
// as 0x48 are ignored without a violation. Under H = 1, 0xC2 gives Vop 0x42, 0x13 bias 3 and 0x06
// temperature 2. The names become test name suffixes, so they must be unique and consist of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Instructions, InstructionTest,
    ::testing::Values(
        // name, H, byte, x, y, vop, bias, temp, mode, PD, V, H, violations
        InstructionCase{"Nop", false, 0x00, 5, 2, 0, 0, 0, M::Normal, false, false, false, 0},
        InstructionCase{"NopExtended", true, 0x00, 5, 2, 0, 0, 0, M::Normal, false, false, true, 0},
        InstructionCase{"FunctionSetPowerDown", false, 0x24, 5, 2, 0, 0, 0, M::Normal, true, false, false, 0},
        InstructionCase{"FunctionSetVertical", false, 0x22, 5, 2, 0, 0, 0, M::Normal, false, true, false, 0},
        InstructionCase{"FunctionSetAll", true, 0x27, 5, 2, 0, 0, 0, M::Normal, true, true, true, 0},
        InstructionCase{"FunctionSetBack", true, 0x20, 5, 2, 0, 0, 0, M::Normal, false, false, false, 0},
        InstructionCase{"DisplayBlank", false, 0x08, 5, 2, 0, 0, 0, M::Blank, false, false, false, 0},
        InstructionCase{"DisplayAllOn", false, 0x09, 5, 2, 0, 0, 0, M::AllOn, false, false, false, 0},
        InstructionCase{"DisplayInverse", false, 0x0D, 5, 2, 0, 0, 0, M::Inverse, false, false, false, 0},
        InstructionCase{"DisplayControlIgnoredUnderH1", true, 0x08, 5, 2, 0, 0, 0, M::Normal, false, false, true, 0},
        InstructionCase{"DisplayControlWithBit1Reserved", false, 0x0A, 5, 2, 0, 0, 0, M::Normal, false, false, false, 0},
        InstructionCase{"SetX", false, 0xD3, 83, 2, 0, 0, 0, M::Normal, false, false, false, 0},
        InstructionCase{"SetXTooLarge", false, 0xD4, 5, 2, 0, 0, 0, M::Normal, false, false, false, 1},
        InstructionCase{"SetY", false, 0x45, 5, 5, 0, 0, 0, M::Normal, false, false, false, 0},
        InstructionCase{"SetYTooLarge", false, 0x46, 5, 2, 0, 0, 0, M::Normal, false, false, false, 1},
        InstructionCase{"SetYWithHighBitsReserved", false, 0x48, 5, 2, 0, 0, 0, M::Normal, false, false, false, 0},
        InstructionCase{"SetVopUnderH1", true, 0xC2, 5, 2, 0x42, 0, 0, M::Normal, false, false, true, 0},
        InstructionCase{"SetYUnderH1Reserved", true, 0x45, 5, 2, 0, 0, 0, M::Normal, false, false, true, 0},
        InstructionCase{"BiasUnderH1", true, 0x13, 5, 2, 0, 3, 0, M::Normal, false, false, true, 0},
        InstructionCase{"BiasUnderH0Reserved", false, 0x13, 5, 2, 0, 0, 0, M::Normal, false, false, false, 0},
        InstructionCase{"TemperatureUnderH1", true, 0x06, 5, 2, 0, 0, 2, M::Normal, false, false, true, 0},
        InstructionCase{"TemperatureUnderH0Reserved", false, 0x06, 5, 2, 0, 0, 0, M::Normal, false, false, false, 0},
        InstructionCase{"ReservedLowByte", false, 0x03, 5, 2, 0, 0, 0, M::Normal, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pcd8544Test, HorizontalAddressingWrapsToTheNextBankAndToTheTop) {
    wire.Command(0x20);
    wire.Command(0x80 | 83);
    wire.Command(0x40 | 4);
    wire.Data(0x11);
    EXPECT_EQ(display.X(), 0);
    EXPECT_EQ(display.Y(), 5);
    // Y is still 5, so setting X alone reaches the last byte of the RAM, 5 * 84 + 83 = 503, from
    // which both addresses wrap to 0.
    wire.Command(0x80 | 83);
    wire.Data(0x22);
    EXPECT_EQ(display.X(), 0);
    EXPECT_EQ(display.Y(), 0);
    EXPECT_EQ(display.Ram()[4 * 84 + 83], 0x11);
    EXPECT_EQ(display.Ram()[5 * 84 + 83], 0x22);
}

TEST_F(Pcd8544Test, VerticalAddressingWrapsToTheNextColumnAndToTheTop) {
    wire.Command(0x22);
    wire.Command(0x80 | 7);
    wire.Command(0x40 | 5);
    wire.Data(0x33);
    EXPECT_EQ(display.X(), 8);
    EXPECT_EQ(display.Y(), 0);
    wire.Command(0x80 | 83);
    wire.Command(0x40 | 5);
    wire.Data(0x44);
    EXPECT_EQ(display.X(), 0);
    EXPECT_EQ(display.Y(), 0);
    // The addressing mode changes only the order of writing: a byte still lies at bank * 84 +
    // column, here 427.
    EXPECT_EQ(display.Ram()[5 * 84 + 7], 0x33);
    EXPECT_EQ(display.Ram()[5 * 84 + 83], 0x44);
}

TEST_F(Pcd8544Test, SceHighInTheMiddleOfAByteDropsIt) {
    wire.Command(0x20);
    wire.PartialBits(0xFF, 5, true);
    // If the five one bits survived, the first three bits of 0x81 would complete the byte as 0xFC
    // and the rest would be out of step.
    wire.Put(wire.Lines() | 0x08);
    wire.Data(0x81);  // a fresh byte is taken whole after the dropped one
    EXPECT_EQ(display.Ram()[0], 0x81);
    EXPECT_EQ(display.X(), 1);
    EXPECT_EQ(display.DataBytesReceived(), 1u);
}

TEST_F(Pcd8544Test, ResetInTheMiddleOfAByteDropsItAndKeepsTheRam) {
    wire.Command(0x20);
    wire.Command(0x0C);
    wire.Data(0x5A);
    const auto ram = display.Ram();
    wire.PartialBits(0x00, 6, true);
    // X was 1 after the data byte, so finding 0 shows that the reset acted while its line is still
    // low.
    wire.Put(wire.Lines() & ~0x10);
    EXPECT_TRUE(display.PowerDown());
    EXPECT_EQ(display.Mode(), Mode::Blank);
    EXPECT_EQ(display.X(), 0);
    wire.Put(wire.Lines() | 0x10 | 0x08);
    EXPECT_EQ(display.Ram(), ram);
    EXPECT_EQ(display.Ram()[0], 0x5A);
}

TEST_F(Pcd8544Test, DcIsSampledWithTheEighthBit) {
    // If D/C were taken with the first bit, 0xC3 would be the command for X = 67 and the RAM would
    // stay untouched.
    wire.Command(0x20);
    // Seven bits shifted as "command", D/C raised before the eighth: the byte is data.
    wire.PartialBits(0xC3, 7, false);
    wire.Put(wire.Lines() | 0x04);
    wire.Put(wire.Lines() & ~0x01);
    wire.Put(wire.Lines() | 0x02);  // bit 0 of 0xC3
    wire.Put(wire.Lines() | 0x01);
    EXPECT_EQ(display.Ram()[0], 0xC3);
    EXPECT_EQ(display.X(), 1);
}

TEST_F(Pcd8544Test, BytesFollowWithoutGapsWhileSceStaysLow) {
    wire.Command(0x20);
    wire.PartialBits(0x12, 8, true);
    for (int bit = 7; bit >= 0; --bit) {  // the ninth rising edge begins the next byte
        wire.Put(wire.Lines() & ~0x01);
        wire.Put(((0x34 >> bit) & 1) ? (wire.Lines() | 0x02) : (wire.Lines() & ~0x02));
        wire.Put(wire.Lines() | 0x01);
    }
    EXPECT_EQ(display.Ram()[0], 0x12);
    EXPECT_EQ(display.Ram()[1], 0x34);
}

TEST_F(Pcd8544Test, ClockWhileSceIsHighIsIgnored) {
    wire.Command(0x20);
    // Sixteen rising edges would make two more bytes if they counted; the one byte received is the
    // command 0x20.
    for (int i = 0; i < 16; ++i) {
        wire.Put(0xFA);  // SCE high, SDIN high, clock low
        wire.Put(0xFB);  // clock high
    }
    EXPECT_EQ(display.BytesReceived(), 1u);
}

TEST_F(Pcd8544Test, DataIsWrittenInEveryModeAndPowerDownShowsNothing) {
    wire.Command(0x24);  // power-down: the interface still works
    wire.Data(0x01);
    EXPECT_EQ(display.Ram()[0], 0x01);
    EXPECT_FALSE(display.PixelDark(0, 0));
    // The byte stored during power-down appears without being sent again, once power-down is left
    // and normal mode chosen. Bit 0 is the top row of a bank, so 0x01 darkens row 0 and not row 1.
    wire.Command(0x20);
    wire.Command(0x0C);
    EXPECT_TRUE(display.PixelDark(0, 0));
    EXPECT_FALSE(display.PixelDark(0, 1));
}

struct ModeCase {
    const char* name;
    std::uint8_t command;
    bool setBitDark, clearBitDark;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeTest : public Pcd8544Test, public ::testing::WithParamInterface<ModeCase> {};

// The mode command comes after the data, so the panel must be derived from the stored RAM at the
// time of asking.
TEST_P(ModeTest, PanelShowsRamAsTheModeSays) {
    wire.Command(0x20);
    wire.Command(0x80 | 10);
    wire.Command(0x40 | 3);
    wire.Data(0x80);  // the bottom row of bank 3 at column 10
    wire.Command(GetParam().command);
    // Bit 7 of bank 3 is row 3 * 8 + 7 = 31; row 30 belongs to the clear bit 6 of the same byte.
    EXPECT_EQ(display.PixelDark(10, 31), GetParam().setBitDark);
    EXPECT_EQ(display.PixelDark(10, 30), GetParam().clearBitDark);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest,
                         ::testing::Values(ModeCase{"Blank", 0x08, false, false},
                                           ModeCase{"Normal", 0x0C, true, false},
                                           ModeCase{"AllOn", 0x09, true, true},
                                           ModeCase{"Inverse", 0x0D, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only growth is checked, not the step, so one byte may raise the counter by more than one. The
// data byte counts although the display is still blank: the counter tells that the picture may
// differ, not that it does.
TEST_F(Pcd8544Test, EachChangeThatCanAlterThePictureIsCounted) {
    const auto before = display.Changes();
    wire.Command(0x20);
    const auto afterCommand = display.Changes();
    EXPECT_GT(afterCommand, before);
    wire.Command(0x80);  // an address does not change the picture
    EXPECT_EQ(display.Changes(), afterCommand);
    wire.Data(0x01);
    EXPECT_GT(display.Changes(), afterCommand);
}

}  // namespace
