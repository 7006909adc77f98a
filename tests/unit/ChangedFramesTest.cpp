// The changed-frame sender through the emulator: after any sequence of frames the display holds the
// last one, the wire decoder finds no fault, and each change costs the writes of its runs, byte for
// byte as the burst framing fixes them (WireBytes::Run, written from the wire rules).

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProbePort.h"
#include "WireBytes.h"
#include "display/ChangedFrames.h"
#include "display/LcdBurst.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "emulator/wire/WireDecoder.h"
#include "runtime/Sleep.h"

using testing_support::ProbePort;
using testing_support::WireBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A whole frame: 33 writes for the run's address and end, 16 for each of the 504 bytes.
constexpr int WholeFrameWrites = 33 + 16 * 504;

LcdFrame RandomFrame(std::mt19937& random) {
    LcdFrame frame;
    for (std::uint8_t& b : frame) b = static_cast<std::uint8_t>(random());
    return frame;
}

// The bytes of `frame` that `run` covers, across the end of the frame as the address wraps.
Bytes BytesOf(const LcdFrame& frame, FrameRun run) {
    Bytes bytes;
    for (int i = run.start; i < run.start + run.length; ++i) bytes.push_back(frame[i % 504]);
    return bytes;
}

// A port device that passes `writes` writes on to the probe and fails the next, as a port that goes
// away in the middle of a transfer. The probe is the port again when it goes.
class CutAfter final : public devices::PortDevice {
public:
    CutAfter(ProbePort& probe, int writes) : probe_(probe), left_(writes) {
        devices::InstallPortDevice(LptDataPort, this);
    }
    ~CutAfter() override { devices::InstallPortDevice(LptDataPort, &probe_); }
    CutAfter(const CutAfter&) = delete;
    CutAfter& operator=(const CutAfter&) = delete;

    void Write(std::uint8_t value) override {
        if (left_-- == 0) throw std::runtime_error("the port went away");
        probe_.Write(value);
    }

private:
    ProbePort& probe_;
    int left_;
};

// The display after the window's start-up, with a decoder that reads every write after it.
class ChangedFrames : public testing::Test {
protected:
    void SetUp() override {
        runtime::ReplaceSleep([](unsigned) {});  // only the order of the writes counts here
        LcdLinesLow();
        LcdInit();
        runtime::ReplaceSleep(nullptr);
        Decode();
    }

    // Sends `frame`, and checks that the port got the writes the sender counted and that the display
    // holds the frame; the writes are in `sent` afterwards.
    int Send(const LcdFrame& frame) {
        const int writes = sender.Send(frame);
        EXPECT_EQ(static_cast<std::size_t>(writes), port.Bytes().size());
        Decode();
        EXPECT_TRUE(Holds(frame));
        return writes;
    }

    // Whether the display shows exactly `frame`.
    testing::AssertionResult Holds(const LcdFrame& frame) const {
        const emulator::Pcd8544& display = port.Display();
        if (display.Mode() != emulator::Pcd8544::DisplayMode::Normal || display.PowerDown()) {
            return testing::AssertionFailure() << "the display does not show its RAM";
        }
        for (int i = 0; i < 504; ++i) {
            if (display.Ram()[i] != frame[i]) {
                return testing::AssertionFailure() << "column " << i % 84 << " of bank " << i / 84 << " holds "
                                                   << int(display.Ram()[i]) << ", not " << int(frame[i]);
            }
        }
        return testing::AssertionSuccess();
    }

    // Feeds the writes since the last call to the decoder, keeping its faults, and moves them to `sent`.
    void Decode() {
        for (const std::uint8_t b : port.Bytes()) {
            wire.Feed(b);
            for (const emulator::WireEntry& entry : wire.Finished()) {
                if (entry.fault) faults.push_back(entry);
            }
        }
        sent = port.Bytes();
        port.ClearBytes();
    }

    std::string Faults() const {
        std::string text;
        for (const emulator::WireEntry& entry : faults) text += emulator::WireDecoder::Line(entry) + '\n';
        return text;
    }

    ProbePort port;
    emulator::WireDecoder wire;
    std::vector<emulator::WireEntry> faults;
    Bytes sent;
    ChangedFrameSender sender;
};

struct ChangeCase {
    const char* name;
    std::function<void(LcdFrame&)> change;  // turns the first frame into the second
    std::vector<FrameRun> runs;             // the runs the second is sent in, in their order
    int writes;                             // worked out by hand: 33 a run and 16 a byte
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Changes the bytes at `indices`.
std::function<void(LcdFrame&)> Flip(std::vector<int> indices) {
    return [indices](LcdFrame& frame) {
        for (const int i : indices) frame[i] ^= 0x10;
    };
}

// Changes every byte but those at `kept`.
std::function<void(LcdFrame&)> FlipAllBut(std::vector<int> kept) {
    return [kept](LcdFrame& frame) {
        const LcdFrame before = frame;
        for (std::uint8_t& b : frame) b ^= 0xFF;
        for (const int i : kept) frame[i] = before[i];
    };
}

class OneChange : public ChangedFrames, public testing::WithParamInterface<ChangeCase> {};

// A first frame, whole; then a second, in exactly the runs the cost model chooses.
TEST_P(OneChange, SendsOnlyTheRunsThatChanged) {
    const ChangeCase& c = GetParam();
    std::mt19937 random(7);
    const LcdFrame first = RandomFrame(random);
    EXPECT_EQ(Send(first), WholeFrameWrites);
    LcdFrame second = first;
    c.change(second);

    WireBytes expected(PortImage);
    for (const FrameRun run : c.runs) expected.Run(run.start % 84, run.start / 84, BytesOf(second, run));
    EXPECT_EQ(Send(second), c.writes);
    EXPECT_EQ(sent, expected.Bytes());
    EXPECT_TRUE(faults.empty()) << Faults();
}

std::vector<int> Every(int from, int step) {
    std::vector<int> indices;
    for (int i = from; i < 504; i += step) indices.push_back(i);
    return indices;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneChange,
    testing::Values(
        ChangeCase{"same_frame_twice", Flip({}), {}, 0},
        ChangeCase{"one_pixel", Flip({200}), {{200, 1}}, 33 + 16},
        ChangeCase{"first_byte", Flip({0}), {{0, 1}}, 33 + 16},
        ChangeCase{"last_byte", Flip({503}), {{503, 1}}, 33 + 16},
        // Column 82 of bank 0 to column 1 of bank 1: one address, the controller carries on.
        ChangeCase{"across_a_bank_boundary", Flip({82, 83, 84, 85}), {{82, 4}}, 33 + 4 * 16},
        // Two unchanged bytes between cost 32 writes sent again, a second run 33.
        ChangeCase{"gap_of_two_bridged", Flip({10, 13}), {{10, 4}}, 33 + 4 * 16},
        ChangeCase{"gap_of_three_two_runs", Flip({10, 14}), {{10, 1}, {14, 1}}, 2 * (33 + 16)},
        // The address wraps from the last byte to the first.
        ChangeCase{"across_the_frame_end", Flip({503, 0}), {{503, 2}}, 33 + 2 * 16},
        ChangeCase{"gap_of_two_around_the_end", Flip({502, 1}), {{502, 4}}, 33 + 4 * 16},
        ChangeCase{"runs_in_order_of_their_start", Flip({503, 0, 250, 251}), {{250, 2}, {503, 2}}, 2 * (33 + 2 * 16)},
        ChangeCase{"one_text_cell", Flip({168 + 30, 168 + 31, 168 + 32, 168 + 33, 168 + 34, 168 + 35}),
                   {{198, 6}}, 33 + 6 * 16},
        ChangeCase{"everywhere", FlipAllBut({}), {{0, 504}}, WholeFrameWrites},
        // One run from just after the only unchanged byte, around the end: a byte cheaper than all 504.
        ChangeCase{"everywhere_but_one_byte", FlipAllBut({300}), {{301, 503}}, 33 + 503 * 16},
        // Every gap is bridged; the run begins after one of them, all being as wide.
        ChangeCase{"every_other_byte", Flip(Every(0, 2)), {{0, 503}}, 33 + 503 * 16},
        ChangeCase{"every_fourth_byte", Flip(Every(1, 4)),
                   [] {
                       std::vector<FrameRun> runs;
                       for (const int i : Every(1, 4)) runs.push_back({i, 1});
                       return runs;
                   }(),
                   126 * (33 + 16)}),
    [](const auto& info) { return std::string(info.param.name); });

// The first frame from the lines the reset pulse leaves (the clock low), byte for byte.
TEST_F(ChangedFrames, FirstFrameIsSentWholeFromTheTopLeft) {
    PortImage = 0xF8;
    PortOut(PortImage);
    Decode();
    std::mt19937 random(3);
    const LcdFrame frame = RandomFrame(random);
    EXPECT_EQ(Send(frame), WholeFrameWrites);
    EXPECT_EQ(sent, WireBytes(0xF8).Run(0, 0, BytesOf(frame, {0, 504})).Bytes());
    EXPECT_EQ(port.Display().X(), 0);
    EXPECT_EQ(port.Display().Y(), 0);
    EXPECT_TRUE(faults.empty()) << Faults();
}

// Frames of every kind one after the other: the display always holds the last; a frame costs at least
// one run over its changed bytes, at most a run for each of them and never more than a whole frame.
TEST_F(ChangedFrames, AnySequenceOfFramesLeavesTheLastOnTheDisplay) {
    std::mt19937 random(11);
    LcdFrame frame = RandomFrame(random);
    Send(frame);
    for (int step = 0; step < 400; ++step) {
        const LcdFrame before = frame;
        switch (random() % 5) {
            case 0: break;  // the same again
            case 1:         // a few bytes anywhere
                for (int k = 1 + static_cast<int>(random() % 12); k > 0; --k) frame[random() % 504] = random();
                break;
            case 2: {  // a block, perhaps across banks and the frame's end
                const int start = static_cast<int>(random() % 504);
                for (int i = 0, length = 1 + static_cast<int>(random() % 120); i < length; ++i) {
                    frame[(start + i) % 504] = static_cast<std::uint8_t>(random());
                }
                break;
            }
            case 3: frame = RandomFrame(random); break;
            case 4:  // most bytes
                for (std::uint8_t& b : frame) {
                    if (random() % 8 != 0) b = static_cast<std::uint8_t>(random());
                }
                break;
        }
        int changed = 0;
        for (int i = 0; i < 504; ++i) changed += before[i] != frame[i];
        const int writes = Send(frame);
        ASSERT_TRUE(Holds(frame)) << "after step " << step;
        EXPECT_GE(writes, changed == 0 ? 0 : 33 + 16 * changed) << "step " << step;
        EXPECT_LE(writes, std::min(changed * (33 + 16), WholeFrameWrites)) << "step " << step;
    }
    EXPECT_TRUE(faults.empty()) << Faults();
    EXPECT_EQ(port.Display().ProtocolViolations(), 0);
}

// Another sender wrote the display ("Clear LCD" here): until told, the sender believes the display
// holds its last frame and sends nothing for it; after Forget the frame goes whole.
TEST_F(ChangedFrames, AfterAnotherSenderForgetSendsTheWholeFrame) {
    std::mt19937 random(5);
    const LcdFrame frame = RandomFrame(random);
    Send(frame);
    LcdClearHome();
    Decode();

    EXPECT_EQ(sender.Send(frame), 0);
    EXPECT_FALSE(Holds(frame));
    sender.Forget();
    EXPECT_FALSE(sender.Knows());
    EXPECT_EQ(Send(frame), WholeFrameWrites);
    EXPECT_TRUE(sender.Knows());
    EXPECT_TRUE(faults.empty()) << Faults();
}

// A write that fails in the fourth bit of a run's first data byte leaves SCE low and the controller
// with half a byte: the next frame goes whole, after one write that raises SCE and drops the half byte
// (the one fault the decoder sees), and then the display holds it.
TEST_F(ChangedFrames, AfterAFailedWriteTheNextFrameGoesWhole) {
    std::mt19937 random(9);
    const LcdFrame first = RandomFrame(random);
    Send(first);
    LcdFrame second = first;
    Flip({40, 41, 300})(second);
    {
        CutAfter cut(port, 2 * 16 + 8);
        EXPECT_THROW(sender.Send(second), std::runtime_error);
    }
    EXPECT_FALSE(sender.Knows());
    Decode();
    EXPECT_TRUE(faults.empty()) << Faults();

    EXPECT_EQ(Send(second), 1 + WholeFrameWrites);
    ASSERT_EQ(faults.size(), 1U) << Faults();
    EXPECT_EQ(faults[0].kind, emulator::WireFault::CutShort);
    EXPECT_NE(faults[0].text.find("after 4 bits"), std::string::npos) << faults[0].text;
}

}  // namespace
