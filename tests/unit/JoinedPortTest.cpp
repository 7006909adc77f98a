// Several port devices joined into one (LCD_PORT=ppdev:/dev/parport0+sim, sim+trace:FILE, ...): each
// gets every byte in order, a refusing one holds none of the others back, and its refusal still reaches
// the error display.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempDirFixture.h"
#include "WireBytes.h"
#include "devices/JoinedPort.h"
#include "devices/PortChoice.h"
#include "devices/PrivilegedInstruction.h"
#include "emulator/port/EmulatorPort.h"
#include "setup/PortDevices.h"

namespace {

struct Delivery {
    int device;
    std::uint8_t byte;
    bool operator==(const Delivery&) const = default;
};

void PrintTo(const Delivery& d, std::ostream* os) { *os << "device " << d.device << " byte " << int(d.byte); }

// Notes every byte it is given in a log that the devices share, so that the order across them shows;
// refuses each byte if it has a refusal's details, as a port that cannot be reached does.
class LoggingDevice final : public devices::PortDevice {
public:
    LoggingDevice(int id, std::vector<Delivery>& log, std::string refusal = {})
        : id_(id), log_(log), refusal_(std::move(refusal)) {}
    void Write(std::uint8_t value) override {
        log_.push_back({id_, value});
        if (!refusal_.empty()) throw devices::PrivilegedInstruction(refusal_);
    }
    void Flush() override { ++flushes; }
    bool KeptEveryByte() const override { return kept; }

    int flushes = 0;
    bool kept = true;

private:
    int id_;
    std::vector<Delivery>& log_;
    std::string refusal_;
};

struct Joined {
    std::vector<Delivery> log;
    std::vector<LoggingDevice*> devices;
    std::unique_ptr<devices::JoinedPort> port;

    // One device per entry; a non-empty entry is the details of the refusal of every byte.
    explicit Joined(const std::vector<std::string>& refusals) {
        std::vector<std::unique_ptr<devices::PortDevice>> made;
        for (std::size_t i = 0; i < refusals.size(); ++i) {
            auto device = std::make_unique<LoggingDevice>(static_cast<int>(i), log, refusals[i]);
            devices.push_back(device.get());
            made.push_back(std::move(device));
        }
        port = std::make_unique<devices::JoinedPort>(std::move(made));
    }
};

TEST(JoinedPortTest, EveryDeviceGetsEveryByteInTheOrderJoined) {
    Joined joined({"", "", ""});
    for (const std::uint8_t b : {0x00, 0xE8, 0xF8}) joined.port->Write(b);
    EXPECT_EQ(joined.log, (std::vector<Delivery>{{0, 0x00}, {1, 0x00}, {2, 0x00}, {0, 0xE8}, {1, 0xE8}, {2, 0xE8},
                                                 {0, 0xF8}, {1, 0xF8}, {2, 0xF8}}));
}

// Guards against a refusing device holding the others back: the devices after it must still get the
// byte (the simulator beside a real port that cannot be reached shows what the port should have shown),
// and the refusal must still reach the error display, with the refusing device's own details.
TEST(JoinedPortTest, ARefusalIsRaisedOnlyAfterEveryDeviceHadTheByte) {
    Joined joined({"", "/dev/parport0: open: Permission denied", ""});
    try {
        joined.port->Write(0x5A);
        ADD_FAILURE() << "the refusal was not raised";
    } catch (const devices::PrivilegedInstruction& error) {
        EXPECT_STREQ(error.what(), "Priviligierte Instruktion");
        EXPECT_EQ(error.Details(), "/dev/parport0: open: Permission denied");
        EXPECT_EQ(joined.log, (std::vector<Delivery>{{0, 0x5A}, {1, 0x5A}, {2, 0x5A}}));
    }
    EXPECT_THROW(joined.port->Write(0x00), devices::PrivilegedInstruction);  // and again on the next byte
    EXPECT_EQ(joined.log.size(), 6u);
}

// Guards against the second of two refusals going unreported: the details name each, a line each.
TEST(JoinedPortTest, TwoRefusalsAreReportedTogether) {
    Joined joined({"/dev/parport0: claim (PPCLAIM): busy", "", "/dev/parport1: open: No such file or directory"});
    try {
        joined.port->Write(0x01);
        ADD_FAILURE() << "the refusal was not raised";
    } catch (const devices::PrivilegedInstruction& error) {
        EXPECT_EQ(error.Details(), "/dev/parport0: claim (PPCLAIM): busy\n/dev/parport1: open: No such file or directory");
    }
    EXPECT_EQ(joined.log.size(), 3u);
}

TEST(JoinedPortTest, FlushGoesToAllAndOneLossMakesTheWholeIncomplete) {
    Joined joined({"", "", ""});
    joined.port->Flush();
    for (const LoggingDevice* device : joined.devices) EXPECT_EQ(device->flushes, 1);
    EXPECT_TRUE(joined.port->KeptEveryByte());
    joined.devices[1]->kept = false;
    EXPECT_FALSE(joined.port->KeptEveryByte());
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

using MadeJoinedTest = testing_support::TempDirFixture;

// The real devices as LCD_PORT makes them: a port that cannot be reached (/dev/null is no parallel
// port), the simulator and a trace. Guards against main losing the simulator when it is one of several,
// and against the simulator or the trace missing the bytes the port refused.
TEST_F(MadeJoinedTest, TheSimulatorAndTheTraceGetWhatARefusingPortWasSent) {
    const auto trace = dir / "t.bin";
    const std::string value = "ppdev:/dev/null+sim+trace:" + trace.string();
    const auto choice = devices::ParsePortChoice(value.c_str(), false);
    ASSERT_TRUE(choice);
    setup::MadePortDevice made = setup::MakePortDevice(*choice);
    ASSERT_NE(made.emulator, nullptr);

    const std::vector<std::uint8_t> bytes = testing_support::WireBytes().StartUp().Text("Hi").Bytes();
    testing::internal::CaptureStderr();
    int refused = 0;
    for (const std::uint8_t b : bytes) {
        try {
            made.device->Write(b);
        } catch (const devices::PrivilegedInstruction& error) {
            EXPECT_NE(error.Details().find("/dev/null: claim (PPCLAIM)"), std::string::npos) << error.Details();
            ++refused;
        }
    }
    testing::internal::GetCapturedStderr();
    made.device->Flush();
    EXPECT_EQ(refused, static_cast<int>(bytes.size()));

    emulator::EmulatorPort alone;
    for (const std::uint8_t b : bytes) alone.Write(b);
    EXPECT_EQ(made.emulator->Display().Ram(), alone.Display().Ram());
    EXPECT_EQ(made.emulator->Display().X(), alone.Display().X());
    EXPECT_EQ(made.emulator->Display().Mode(), alone.Display().Mode());
    EXPECT_EQ(FileBytes(trace), bytes);
    EXPECT_TRUE(made.device->KeptEveryByte());
}

}  // namespace
