// Choosing the port device from LCD_PORT, and the devices' own behaviour: the trace file's exact
// contents, a ppdev device that refuses and tries again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/port/PortChoice.h"
#include "platform/port/PpdevPort.h"
#include "platform/port/PrivilegedInstruction.h"
#include "platform/port/TracePort.h"

using platform::PortChoice;
using Kind = platform::PortChoice::Kind;

namespace {

struct ChoiceCase {
    const char* name;
    const char* value;  // nullptr: unset
    bool parport0Exists;
    bool valid;
    Kind kind;
    const char* path;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PortChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PortChoiceTest, ParsesTheAcceptedFormsOnly) {
    const ChoiceCase& c = GetParam();
    const auto choice = platform::ParsePortChoice(c.value, c.parport0Exists);
    ASSERT_EQ(choice.has_value(), c.valid);
    if (!c.valid) return;
    EXPECT_EQ(choice->kind, c.kind);
    EXPECT_EQ(choice->path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PortChoiceTest,
    ::testing::Values(ChoiceCase{"UnsetWithPort", nullptr, true, true, Kind::Ppdev, "/dev/parport0"},
                      ChoiceCase{"UnsetWithoutPort", nullptr, false, true, Kind::Simulator, ""},
                      ChoiceCase{"EmptyWithoutPort", "", false, true, Kind::Simulator, ""},
                      ChoiceCase{"AutoWithPort", "auto", true, true, Kind::Ppdev, "/dev/parport0"},
                      ChoiceCase{"AutoWithoutPort", "auto", false, true, Kind::Simulator, ""},
                      ChoiceCase{"Sim", "sim", true, true, Kind::Simulator, ""},
                      ChoiceCase{"Ppdev", "ppdev:/dev/parport1", false, true, Kind::Ppdev, "/dev/parport1"},
                      ChoiceCase{"Trace", "trace:/tmp/a b.bin", false, true, Kind::Trace, "/tmp/a b.bin"},
                      ChoiceCase{"TraceWithoutFile", "trace:", false, false, Kind::Trace, ""},
                      ChoiceCase{"PpdevWithoutPath", "ppdev:", false, false, Kind::Ppdev, ""},
                      ChoiceCase{"UpperCase", "SIM", false, false, Kind::Simulator, ""},
                      ChoiceCase{"Unknown", "lpt1", false, false, Kind::Simulator, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortChoiceError, NamesTheValueAndTheAcceptedForms) {
    const std::string line = platform::PortChoiceError("lpt1");
    EXPECT_NE(line.find("\"lpt1\""), std::string::npos);
    for (const char* form : {"auto", "sim", "ppdev:PATH", "trace:FILE"}) EXPECT_NE(line.find(form), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/porttest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

using TracePortTest = TempDir;

TEST_F(TracePortTest, TruncatesAtStartAndHoldsEveryByteInOrder) {
    const auto path = dir / "trace.bin";
    std::ofstream(path) << "old contents";
    {
        platform::TracePort trace(path.string());
        for (int i = 0; i < 70000; ++i) trace.Write(static_cast<std::uint8_t>(i));  // past one buffer
        trace.Flush();
        EXPECT_EQ(std::filesystem::file_size(path), 70000u);
        trace.Write(0x00);
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 70001u);
    for (int i = 0; i < 70000; ++i) ASSERT_EQ(static_cast<std::uint8_t>(bytes[i]), static_cast<std::uint8_t>(i));
    EXPECT_EQ(bytes.back(), 0);
}

TEST_F(TracePortTest, AFileThatCannotBeCreatedIsNamedInTheError) {
    const auto path = dir / "missing" / "trace.bin";
    try {
        platform::TracePort trace(path.string());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
}

TEST(PpdevPortTest, ARefusingDeviceRaisesThePortErrorOnEveryWrite) {
    for (const char* path : {"/dev/null", "/nonexistent/parport0"}) {
        platform::PpdevPort port(path);
        testing::internal::CaptureStderr();
        EXPECT_THROW(port.Write(0x00), platform::PrivilegedInstruction) << path;
        EXPECT_THROW(port.Write(0x00), platform::PrivilegedInstruction) << path;  // tried again, not cached
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    }
}

TEST(PpdevPortTest, HintsNameWhatHelps) {
    EXPECT_NE(platform::PpdevHint(EACCES).find("lp"), std::string::npos);
    EXPECT_NE(platform::PpdevHint(ENOENT).find("modprobe"), std::string::npos);
    EXPECT_NE(platform::PpdevHint(EBUSY).find("rmmod lp"), std::string::npos);
    EXPECT_EQ(platform::PpdevHint(EIO), "");
}

}  // namespace
