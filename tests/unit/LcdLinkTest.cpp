// The display link against the wire protocol: exact port sequences, and what the emulated display makes
// of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "ProbePort.h"
#include "WireBytes.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "runtime/Sleep.h"

using testing_support::ProbePort;
using testing_support::WireBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The link's idle line image after the reset pulse: lines 5 to 7 and RES high, SCE high.
constexpr std::uint8_t AfterReset = 0xF8;

class LcdLinkTest : public ::testing::Test {
protected:
    void SetUp() override { PortImage = AfterReset; }
    ProbePort port;
};

TEST_F(LcdLinkTest, StartUpWritesResetPulseThenCommandsClearAndHome) {
    PortImage = 0x00;
    PortOut(PortImage);
    LcdInit();
    EXPECT_EQ(port.Bytes(), WireBytes().StartUp().Bytes());
}

TEST_F(LcdLinkTest, AfterStartUpTheDisplayIsClearedNormalAndHomed) {
    PortImage = 0x00;
    PortOut(PortImage);
    LcdInit();

    const auto& display = port.Display();
    EXPECT_TRUE(std::all_of(display.Ram().begin(), display.Ram().end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(display.X(), 0);
    EXPECT_EQ(display.Y(), 0);
    EXPECT_FALSE(display.PowerDown());
    EXPECT_FALSE(display.ExtendedInstructions());
    EXPECT_FALSE(display.VerticalAddressing());
    EXPECT_EQ(display.Mode(), emulator::Pcd8544::DisplayMode::Normal);
    EXPECT_EQ(display.Vop(), 0x42);
    EXPECT_EQ(display.Bias(), 3);
    EXPECT_EQ(display.ProtocolViolations(), 0);
}

struct ContrastCase {
    const char* name;
    std::uint8_t vop, bias;          // what the program main sets
    std::uint8_t sentVop, sentBias;  // what reaches the controller
};

void PrintTo(const ContrastCase& c, std::ostream* os) { *os << c.name; }

class LcdContrastTest : public LcdLinkTest, public ::testing::WithParamInterface<ContrastCase> {
protected:
    void TearDown() override {
        LcdVop = LcdDefaultVop;
        LcdBias = LcdDefaultBias;
    }
};

TEST_P(LcdContrastTest, StartUpSendsTheSetVopAndBiasInPlaceOfTheDefaults) {
    const ContrastCase& c = GetParam();
    LcdVop = c.vop;
    LcdBias = c.bias;
    PortImage = 0x00;
    PortOut(PortImage);
    LcdInit();

    EXPECT_EQ(port.Bytes(), WireBytes().StartUp(c.sentVop, c.sentBias).Bytes());
    EXPECT_EQ(port.Display().Vop(), c.sentVop);
    EXPECT_EQ(port.Display().Bias(), c.sentBias);
    EXPECT_FALSE(port.Display().ExtendedInstructions());
    EXPECT_EQ(port.Display().Mode(), emulator::Pcd8544::DisplayMode::Normal);
    EXPECT_EQ(port.Display().ProtocolViolations(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LcdContrastTest,
    ::testing::Values(ContrastCase{"Defaults", LcdDefaultVop, LcdDefaultBias, 0x42, 3},
                      ContrastCase{"Darker", 0x50, 4, 0x50, 4},
                      ContrastCase{"Lowest", 0, 0, 0, 0},
                      ContrastCase{"Highest", 127, 7, 127, 7},
                      // Guards against a value beyond its field turning the command into another: bias
                      // 0x0B unmasked would send 0x1B, and 0xF3 would send set Vop 0x73.
                      ContrastCase{"MaskedToTheirFields", 0xC2, 0x0B, 0x42, 3},
                      ContrastCase{"BiasBeyondAnyField", 0x50, 0xF3, 0x50, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LcdLinkTest, ResetPulseWaitsAtLeast150Milliseconds) {
    const auto start = std::chrono::steady_clock::now();
    LcdReset();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(port.Bytes(), (Bytes{0xE8, 0xF8}));
    EXPECT_EQ(PortImage, 0xF8);
}

// What a replaced wait saw: the milliseconds asked for, and how many bytes the port had by then.
std::vector<std::pair<unsigned, std::size_t>> waits;
const ProbePort* waitingPort = nullptr;
void RecordWait(unsigned milliseconds) { waits.emplace_back(milliseconds, waitingPort->Bytes().size()); }

TEST_F(LcdLinkTest, StartUpWaits150MillisecondsOnceWithResetLowAndNowhereElse) {
    waits.clear();
    waitingPort = &port;
    runtime::ReplaceSleep(RecordWait);
    // Time stands still: only the order of the writes and the wait counts here.
    runtime::ReplaceWaitClock([] { return runtime::WaitClock::time_point{}; });
    PortImage = 0x00;
    PortOut(PortImage);
    LcdInit();
    LcdClear();
    LcdGotoXY(3, 2);
    runtime::ReplaceWaitClock(nullptr);
    runtime::ReplaceSleep(nullptr);

    // After 0x00 and the 0xE8 of the reset pulse, before its 0xF8.
    EXPECT_EQ(waits, (std::vector<std::pair<unsigned, std::size_t>>{{150, 2}}));
    ASSERT_GE(port.Bytes().size(), 3U);
    EXPECT_EQ(port.Bytes()[1], 0xE8);
    EXPECT_EQ(port.Bytes()[2], 0xF8);
}

// The reset pulse split around other work, on a clock that only the test moves: the work (the window
// being built, say) takes `work`, and the wait makes up what is left of the 150 ms.
struct SplitPulseCase {
    const char* name;
    std::chrono::microseconds work;
    std::vector<unsigned> waits;  // the milliseconds LcdResetEnd asks for
};

void PrintTo(const SplitPulseCase& c, std::ostream* os) { *os << c.name; }

runtime::WaitClock::time_point testNow;
std::vector<unsigned> splitWaits;

// Records each write with the test's clock at the moment it was made.
class TimedPort final : public devices::PortDevice {
public:
    TimedPort() { devices::InstallPortDevice(LptDataPort, this); }
    ~TimedPort() override { devices::InstallPortDevice(LptDataPort, nullptr); }
    void Write(std::uint8_t value) override { writes.emplace_back(testNow, value); }
    std::vector<std::pair<runtime::WaitClock::time_point, std::uint8_t>> writes;
};

class SplitResetPulseTest : public ::testing::TestWithParam<SplitPulseCase> {
protected:
    void SetUp() override {
        testNow = runtime::WaitClock::time_point{} + std::chrono::hours(1);
        splitWaits.clear();
        runtime::ReplaceWaitClock([] { return testNow; });
        runtime::ReplaceSleep([](unsigned milliseconds) {
            splitWaits.push_back(milliseconds);
            testNow += std::chrono::milliseconds(milliseconds);
        });
    }
    void TearDown() override {
        runtime::ReplaceSleep(nullptr);
        runtime::ReplaceWaitClock(nullptr);
    }
    TimedPort port;
};

TEST_P(SplitResetPulseTest, ResetStaysLowAtLeast150MillisecondsAndTheWorkShortensTheWait) {
    const SplitPulseCase& c = GetParam();
    LcdResetBegin();
    testNow += c.work;
    LcdResetEnd();

    ASSERT_EQ(port.writes.size(), 2U);
    EXPECT_EQ(port.writes[0].second, 0xE8);
    EXPECT_EQ(port.writes[1].second, 0xF8);
    EXPECT_EQ(PortImage, 0xF8);
    const auto pulse = port.writes[1].first - port.writes[0].first;
    EXPECT_GE(pulse, std::chrono::milliseconds(150));
    // Never more than the work, or the 150 ms and the rounding to whole milliseconds.
    EXPECT_LT(pulse, std::max<runtime::WaitClock::duration>(c.work, std::chrono::milliseconds(150)) +
                         std::chrono::milliseconds(1));
    EXPECT_EQ(splitWaits, c.waits);
}

using std::chrono::microseconds;
using std::chrono::milliseconds;

INSTANTIATE_TEST_SUITE_P(
    Work, SplitResetPulseTest,
    ::testing::Values(SplitPulseCase{"None", microseconds(0), {150}},
                      // A part of a millisecond left must still be waited for, rounded up.
                      SplitPulseCase{"UnderAMillisecond", microseconds(300), {150}},
                      SplitPulseCase{"FortyAndAHalfMilliseconds", microseconds(40500), {110}},
                      SplitPulseCase{"AllButAMillisecond", milliseconds(149), {1}},
                      SplitPulseCase{"ThePulseExactly", milliseconds(150), {}},
                      SplitPulseCase{"LongerThanThePulse", milliseconds(400), {}}),
    [](const auto& info) { return std::string(info.param.name); });

class FramedByteTest : public LcdLinkTest, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(FramedByteTest, DataAndCommandDifferOnlyInTheDcLine) {
    const std::uint8_t b = GetParam();
    LcdData(b);
    const Bytes asData = port.Bytes();
    EXPECT_EQ(asData, WireBytes(AfterReset).Data(b).Bytes());

    port.ClearBytes();
    PortImage = AfterReset;
    LcdCommand(b);
    const Bytes asCommand = port.Bytes();
    EXPECT_EQ(asCommand, WireBytes(AfterReset).Command(b).Bytes());

    ASSERT_EQ(asData.size(), 27u);
    for (std::size_t i = 0; i < asData.size(); ++i) {
        EXPECT_EQ(asData[i] ^ asCommand[i], LineDc) << "write " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, FramedByteTest, ::testing::Values(0x00, 0xFF, 0xA5, 0x5A, 0x01, 0x80));

TEST_F(LcdLinkTest, EveryStepWritesEvenWhenTheLinesDoNotChange) {
    // Two zero data bytes in a row: D/C is already set and SDIN already low, yet each step writes.
    LcdData(0x00);
    LcdData(0x00);
    ASSERT_EQ(port.Bytes().size(), 54u);
    EXPECT_EQ(port.Bytes(), WireBytes(AfterReset).Data(0x00).Data(0x00).Bytes());
    EXPECT_EQ(port.Bytes()[27], port.Bytes()[26]);  // the second D/C step leaves the byte as it was
}

struct GotoCase {
    std::uint8_t x, y;
    std::uint8_t setX, setY;
};

class GotoXYTest : public LcdLinkTest, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(GotoXYTest, MasksItsArgumentsWithoutRangeCheck) {
    const auto [x, y, setX, setY] = GetParam();
    LcdGotoXY(x, y);
    EXPECT_EQ(port.Bytes(), WireBytes(AfterReset).Command(setX).Command(setY).Bytes());
}

void PrintTo(const GotoCase& c, std::ostream* os) { *os << int(c.x) << ',' << int(c.y); }

INSTANTIATE_TEST_SUITE_P(Cases, GotoXYTest,
                         ::testing::Values(GotoCase{0, 0, 0x80, 0x40}, GotoCase{83, 5, 0xD3, 0x45},
                                           GotoCase{84, 6, 0xD4, 0x46}, GotoCase{0x80, 0x08, 0x80, 0x40},
                                           GotoCase{0xFF, 0xFF, 0xFF, 0x47}));

TEST_F(LcdLinkTest, GotoOutOfRangeReachesTheControllerAsMasked) {
    LcdCommand(0x20);
    LcdGotoXY(10, 2);
    LcdGotoXY(200, 7);  // 0x80 | 0x48 = column 72, bank 7: the bank is out of range
    EXPECT_EQ(port.Display().X(), 72);
    EXPECT_EQ(port.Display().Y(), 2);
    EXPECT_EQ(port.Display().ProtocolViolations(), 1);
}

TEST_F(LcdLinkTest, ClearZeroesEveryRamByteAndLeavesTheAddressAfterTheLastByte) {
    LcdCommand(0x20);
    port.ClearBytes();
    LcdClear();
    const auto& display = port.Display();
    EXPECT_TRUE(std::all_of(display.Ram().begin(), display.Ram().end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(port.Bytes().size(), WireBytes().Clear().Bytes().size());
    EXPECT_EQ(display.X(), 0);  // 504 bytes wrap the address back to the top-left
    EXPECT_EQ(display.Y(), 0);
}

}  // namespace
