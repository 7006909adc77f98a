// Choosing the port device from LCD_PORT and what is said about the choice, a start refused for one of
// its devices, and the devices' own behaviour: the trace file's exact contents, a trace file that stops
// taking bytes, a ppdev device that refuses, says why and tries again.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "FileSizeLimit.h"
#include "TempDirFixture.h"
#include "devices/PortChoice.h"
#include "devices/PpdevPort.h"
#include "devices/PrivilegedInstruction.h"
#include "devices/TracePort.h"
#include "runtime/EscapedForMessage.h"
#include "setup/PortDevices.h"

using devices::PortChoice;
using Kind = devices::PortChoice::Kind;

namespace {

using Device = devices::PortChoice::Device;

struct ChoiceCase {
    const char* name;
    const char* value;  // nullptr: unset
    bool parport0Exists;
    std::vector<Device> devices;  // empty: not understood
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PortChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PortChoiceTest, ParsesTheAcceptedFormsOnly) {
    const ChoiceCase& c = GetParam();
    const auto choice = devices::ParsePortChoice(c.value, c.parport0Exists);
    ASSERT_EQ(choice.has_value(), !c.devices.empty());
    if (!choice) return;
    EXPECT_EQ(choice->devices, c.devices);
}

const Device Sim{Kind::Simulator, ""};

INSTANTIATE_TEST_SUITE_P(
    Values, PortChoiceTest,
    ::testing::Values(ChoiceCase{"UnsetWithPort", nullptr, true, {{Kind::Ppdev, "/dev/parport0"}}},
                      ChoiceCase{"UnsetWithoutPort", nullptr, false, {Sim}},
                      ChoiceCase{"EmptyWithoutPort", "", false, {Sim}},
                      ChoiceCase{"AutoWithPort", "auto", true, {{Kind::Ppdev, "/dev/parport0"}}},
                      ChoiceCase{"AutoWithoutPort", "auto", false, {Sim}},
                      ChoiceCase{"Sim", "sim", true, {Sim}},
                      ChoiceCase{"Ppdev", "ppdev:/dev/parport1", false, {{Kind::Ppdev, "/dev/parport1"}}},
                      ChoiceCase{"Trace", "trace:/tmp/a b.bin", false, {{Kind::Trace, "/tmp/a b.bin"}}},
                      ChoiceCase{"Vcd", "vcd:/tmp/w.vcd", false, {{Kind::Vcd, "/tmp/w.vcd"}}},
                      ChoiceCase{"DirectIoHex", "io:0x378", false, {{Kind::DirectIo, "0x378", 0x378}}},
                      ChoiceCase{"DirectIoDecimal", "io:888", false, {{Kind::DirectIo, "0x378", 0x378}}},
                      ChoiceCase{"DirectIoHighest", "io:0xFFFF", false, {{Kind::DirectIo, "0xffff", 0xffff}}},
                      ChoiceCase{"DirectIoBeyondTheIoSpace", "io:0x10000", false, {}},
                      ChoiceCase{"DirectIoZero", "io:0", false, {}},
                      ChoiceCase{"DirectIoWithoutAddress", "io:", false, {}},
                      ChoiceCase{"DirectIoNotANumber", "io:lpt1", false, {}},
                      ChoiceCase{"DirectIoJoined", "io:0x378+trace:/tmp/t.bin", false,
                                 {{Kind::DirectIo, "0x378", 0x378}, {Kind::Trace, "/tmp/t.bin"}}},
                      ChoiceCase{"DirectIoTwiceInOtherWords", "io:0x378+io:888", false, {}},
                      ChoiceCase{"TraceWithoutFile", "trace:", false, {}},
                      ChoiceCase{"PpdevWithoutPath", "ppdev:", false, {}},
                      ChoiceCase{"VcdWithoutFile", "vcd:", false, {}},
                      ChoiceCase{"UpperCase", "SIM", false, {}},
                      ChoiceCase{"Unknown", "lpt1", false, {}},
                      // Joined: every device in the order given.
                      ChoiceCase{"PortAndSim", "ppdev:/dev/parport0+sim", false, {{Kind::Ppdev, "/dev/parport0"}, Sim}},
                      ChoiceCase{"SimAndTrace", "sim+trace:/tmp/t.bin", false, {Sim, {Kind::Trace, "/tmp/t.bin"}}},
                      ChoiceCase{"ThreeInOrder", "vcd:/tmp/w.vcd+trace:/tmp/t.bin+ppdev:/dev/parport1", true,
                                 {{Kind::Vcd, "/tmp/w.vcd"}, {Kind::Trace, "/tmp/t.bin"}, {Kind::Ppdev, "/dev/parport1"}}},
                      ChoiceCase{"TwoPorts", "ppdev:/dev/parport0+ppdev:/dev/parport1", false,
                                 {{Kind::Ppdev, "/dev/parport0"}, {Kind::Ppdev, "/dev/parport1"}}},
                      // A '+' always joins, so a path cannot hold one: its rest is no device.
                      ChoiceCase{"PlusInAPath", "trace:/tmp/a+b.bin", false, {}},
                      ChoiceCase{"TwoSims", "sim+trace:/tmp/t.bin+sim", false, {}},
                      ChoiceCase{"AutoJoined", "auto+trace:/tmp/t.bin", true, {}},
                      ChoiceCase{"JoinedToAuto", "sim+auto", false, {}},
                      ChoiceCase{"OneFileTwice", "trace:/tmp/t.bin+vcd:/tmp/t.bin", false, {}},
                      ChoiceCase{"OnePortTwice", "ppdev:/dev/parport0+ppdev:/dev/parport0", false, {}},
                      ChoiceCase{"TrailingPlus", "sim+", false, {}},
                      ChoiceCase{"LeadingPlus", "+sim", false, {}},
                      ChoiceCase{"EmptyBetween", "sim++trace:/tmp/t.bin", false, {}},
                      ChoiceCase{"JoinedWithoutFile", "sim+trace:", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortChoiceError, NamesTheValueAndTheAcceptedForms) {
    const std::string line = devices::PortChoiceError("lpt1");
    EXPECT_NE(line.find("\"lpt1\""), std::string::npos);
    for (const char* form : {"auto", "sim", "ppdev:PATH", "io:ADDRESS", "trace:FILE", "vcd:FILE", "joined with +"}) {
        EXPECT_NE(line.find(form), std::string::npos) << form;
    }
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

struct CombinationCase {
    const char* value;
    const char* problem;
};

// Guards against a joined value that is refused without saying which part or rule it breaks: the
// forms alone do not tell the user that a '+' in a path joins, or that sim comes only once.
TEST(PortChoiceError, SaysWhatIsWrongWithAJoinedValue) {
    for (const CombinationCase& c : {CombinationCase{"trace:/tmp/a+b.bin", "(\"b.bin\" is none of them; a + always joins two devices)"},
                                     CombinationCase{"sim+sim", "(sim comes at most once)"},
                                     CombinationCase{"auto+sim", "(auto stands alone)"},
                                     CombinationCase{"trace:/tmp/t+vcd:/tmp/t", "(/tmp/t is named twice)"},
                                     CombinationCase{"io:0x378+io:888", "(0x378 is named twice)"},
                                     CombinationCase{"io:lpt1", "(io: takes the base address of a parallel port, "
                                                                "decimal or hexadecimal with 0x, e.g. io:0x378)"},
                                     CombinationCase{"sim+io:0x", "(io: takes the base address of a parallel port, "
                                                                  "decimal or hexadecimal with 0x, e.g. io:0x378)"}}) {
        const std::string line = devices::PortChoiceError(c.value);
        EXPECT_NE(line.find(std::string("is not understood ") + c.problem + "; use auto"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_NE(devices::PortChoiceError("lpt1").find("is not understood; use auto"), std::string::npos);
}

// Guards against a value with a line break or a terminal's control sequence breaking the error line up
// or acting on the terminal.
TEST(PortChoiceError, QuotesTheValueWithItsControlCharactersEscaped) {
    const std::string line = devices::PortChoiceError("ppdev\n\x1b[2J\"x\"");
    EXPECT_NE(line.find("LCD_PORT=\"ppdev\\n\\x1b[2J\\\"x\\\"\" is not understood"), std::string::npos) << line;
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapedForMessageTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedForMessageTest, ShowsControlsInCsNotationAndLeavesTextAlone) {
    EXPECT_EQ(runtime::EscapedForMessage(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapedForMessageTest,
    ::testing::Values(EscapeCase{"Plain", "ppdev:/dev/parport1", "ppdev:/dev/parport1"},
                      EscapeCase{"Newline", "sim\nauto", "sim\\nauto"},
                      EscapeCase{"CarriageReturn", "a\rb", "a\\rb"},
                      EscapeCase{"Tab", "a\tb", "a\\tb"},
                      EscapeCase{"Escape", "\x1b[31mred", "\\x1b[31mred"},
                      EscapeCase{"OtherControl", std::string("a\0b\x01", 4), "a\\x00b\\x01"},
                      EscapeCase{"Delete", "a\x7f", "a\\x7f"},
                      EscapeCase{"Backslash", "C:\\lpt", "C:\\\\lpt"},
                      EscapeCase{"Quote", "say \"sim\"", "say \\\"sim\\\""},
                      EscapeCase{"Umlaut", "/tmp/Grüße", "/tmp/Grüße"},
                      EscapeCase{"C1Control", "a\xc2\x9b" "2J", "a\\xc2\\x9b" "2J"},
                      EscapeCase{"NoBreakSpaceAndUmlaut", "\xc2\xa0\xc3\xa4", "\xc2\xa0\xc3\xa4"},
                      EscapeCase{"LoneLeadByteAtEnd", "a\xc2", "a\xc2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoticeCase {
    const char* name;
    const char* value;  // nullptr: unset
    bool parport0Exists;
    bool noted;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class PortChoiceNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

// Guards against the simulator standing in for a missing port without a word: the user who expected
// the real display sees it stay dark and learns nothing.
TEST_P(PortChoiceNoticeTest, SaysWhyTheSimulatorIsShownOnlyWhenTheProgramChoseIt) {
    const NoticeCase& c = GetParam();
    const auto choice = devices::ParsePortChoice(c.value, c.parport0Exists);
    ASSERT_TRUE(choice.has_value());
    const std::string notice = devices::PortChoiceNotice(*choice);
    if (!c.noted) {
        EXPECT_EQ(notice, "");
        return;
    }
    EXPECT_EQ(notice.rfind("Project1: /dev/parport0 not found; ", 0), 0u) << notice;
    for (const char* part : {"simulator", "LCD_PORT=ppdev:PATH", "LCD_PORT=sim"}) {
        EXPECT_NE(notice.find(part), std::string::npos) << part << " in " << notice;
    }
    EXPECT_EQ(notice.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Choices, PortChoiceNoticeTest,
                         ::testing::Values(NoticeCase{"UnsetWithoutPort", nullptr, false, true},
                                           NoticeCase{"EmptyWithoutPort", "", false, true},
                                           NoticeCase{"AutoWithoutPort", "auto", false, true},
                                           NoticeCase{"UnsetWithPort", nullptr, true, false},
                                           NoticeCase{"AutoWithPort", "auto", true, false},
                                           NoticeCase{"SimAskedFor", "sim", false, false},
                                           NoticeCase{"Ppdev", "ppdev:/dev/parport1", false, false},
                                           NoticeCase{"Trace", "trace:/tmp/t.bin", false, false},
                                           NoticeCase{"SimJoined", "sim+trace:/tmp/t.bin", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using TempDir = testing_support::TempDirFixture;

using TracePortTest = TempDir;

TEST_F(TracePortTest, TruncatesAtStartAndHoldsEveryByteInOrder) {
    const auto path = dir / "trace.bin";
    std::ofstream(path) << "old contents";
    {
        devices::TracePort trace(path.string());
        for (int i = 0; i < 70000; ++i) trace.Write(static_cast<std::uint8_t>(i));  // past one buffer
        trace.Flush();
        EXPECT_EQ(std::filesystem::file_size(path), 70000u);
        trace.Write(0x00);
        EXPECT_TRUE(trace.KeptEveryByte());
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
        devices::TracePort trace(path.string());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
}

std::vector<char> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

using testing_support::FileSizeLimit;

// Guards against a trace that goes on after a lost write: the bytes after the gap were appended, so the
// file no longer was a prefix of what the program sent. The file size limit makes the first write a
// short one (the part below the limit lands, the rest is retried and refused with EFBIG); once it is
// lifted, writes would succeed again, and still nothing more may be added.
TEST_F(TracePortTest, AFailedWriteLeavesTheBytesBeforeItAndNothingAfter) {
    constexpr rlim_t Limit = 4096;  // the captured stderr goes to a file too, far below it
    const auto path = dir / "trace.bin";
    testing::internal::CaptureStderr();
    {
        devices::TracePort trace(path.string());
        {
            FileSizeLimit limit(Limit);
            for (int i = 0; i < 6000; ++i) trace.Write(static_cast<std::uint8_t>(i));
            trace.Flush();
        }
        for (int i = 0; i < 3; ++i) {
            trace.Write(0x1f);
            trace.Flush();
        }
        EXPECT_FALSE(trace.KeptEveryByte());
        trace.Write(0x00);  // what the exit procedure writes, flushed when the device goes away
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::vector<char> bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), Limit);
    for (std::size_t i = 0; i < Limit; ++i) {
        ASSERT_EQ(static_cast<std::uint8_t>(bytes[i]), static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (const std::string& part : {path.string() + ": File too large", std::string("incomplete"),
                                    " " + std::to_string(Limit) + " bytes"}) {
        EXPECT_NE(err.find(part), std::string::npos) << part << " not in: " << err;
    }
}

struct Refusal {
    const char* name;
    const char* reason;
    // Makes the trace file in `dir`. It refuses every write once the TracePort has opened it and `keep`,
    // where the case sets it (a FIFO's reader), has been closed.
    std::string (*make)(const std::filesystem::path& dir, int& keep);
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class TraceRefusalTest : public TempDir, public ::testing::WithParamInterface<Refusal> {};

// Guards against a write fault that goes by with a line per flush and no trace of it afterwards, and
// against a FIFO whose reader has gone ending the whole program by SIGPIPE.
TEST_P(TraceRefusalTest, IsReportedOnceAndTheDeviceGoesOn) {
    const Refusal& r = GetParam();
    int keep = -1;
    const std::string path = r.make(dir, keep);
    testing::internal::CaptureStderr();
    {
        devices::TracePort trace(path);
        if (keep >= 0) close(keep);  // the FIFO's reader goes
        for (int flush = 0; flush < 3; ++flush) {
            for (int i = 0; i < 100; ++i) trace.Write(0x18);
            trace.Flush();
        }
        EXPECT_FALSE(trace.KeptEveryByte());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path + ": " + r.reason), std::string::npos) << err;
    EXPECT_NE(err.find(" 0 bytes"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, TraceRefusalTest,
    ::testing::Values(Refusal{"FullDevice", "No space left on device",
                              [](const std::filesystem::path&, int&) { return std::string("/dev/full"); }},
                      Refusal{"FifoWhoseReaderWent", "Broken pipe",
                              [](const std::filesystem::path& dir, int& keep) {
                                  const std::string fifo = (dir / "trace.fifo").string();
                                  EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                                  keep = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
                                  EXPECT_GE(keep, 0);
                                  return fifo;
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that exist before a start, each with contents of its own, and a made-up system with one
// parallel port, 0x378 at parport0, for the io: devices.
class StartFiles : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        places_ = {dir / "proc", dir / "dev", dir / "lockdown"};
        std::filesystem::create_directories(places_.parports / "parport0");
        std::filesystem::create_directories(places_.dev);
        std::ofstream(places_.parports / "parport0" / "base-addr") << "888\t1912\n";
        std::ofstream(places_.dev / "parport0") << "";
        std::ofstream(dir / "old.bin", std::ios::binary) << std::string("an earlier run's trace\0\xff", 24);
        std::ofstream(dir / "old.vcd") << "$comment an earlier run's dump $end\n#0\n";
        before_ = Contents();
    }

    // Every file under the folder with its bytes.
    std::map<std::string, std::vector<char>> Contents() const {
        std::map<std::string, std::vector<char>> contents;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file()) contents[entry.path().string()] = FileBytes(entry.path());
        }
        return contents;
    }

    // LCD_PORT with {dir} standing for the folder.
    std::string Setting(std::string value) const {
        for (std::size_t at; (at = value.find("{dir}")) != std::string::npos;) value.replace(at, 5, dir.string());
        return value;
    }

    devices::DirectIoPlaces places_;
    std::map<std::string, std::vector<char>> before_;
};

struct RefusedStart {
    const char* name;
    const char* value;   // LCD_PORT, {dir} the folder of the files
    const char* reason;  // what the error says, {dir} the folder
};

void PrintTo(const RefusedStart& c, std::ostream* os) { *os << c.name; }

class RefusedStartTest : public StartFiles, public ::testing::WithParamInterface<RefusedStart> {};

// Guards against a start that is refused for one device after it had already truncated the files of
// the devices before it, or written a dump's header into one, or created a file: a refused value must
// leave everything as it was.
TEST_P(RefusedStartTest, LeavesEveryFileAsItWas) {
    const RefusedStart& c = GetParam();
    const auto choice = devices::ParsePortChoice(Setting(c.value).c_str(), false);
    ASSERT_TRUE(choice);
    try {
        setup::MakePortDevice(*choice, places_);
        ADD_FAILURE() << "the start was not refused";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(Setting(c.reason)), std::string::npos) << error.what();
    }
    EXPECT_EQ(Contents(), before_);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedStartTest,
    ::testing::Values(
        RefusedStart{"TraceThenAMissingFolder", "trace:{dir}/old.bin+trace:{dir}/missing/t.bin",
                     "cannot create trace file {dir}/missing/t.bin: No such file or directory"},
        RefusedStart{"VcdThenAnIoAddressNotListed", "vcd:{dir}/old.vcd+io:0x278",
                     "io:0x278: no parallel port has this base address"},
        RefusedStart{"SimAndBothThenOnePortTwice", "sim+trace:{dir}/old.bin+vcd:{dir}/old.vcd+io:0x378+ppdev:{dir}/dev/parport0",
                     "io:0x378 and ppdev:{dir}/dev/parport0 are the same port"},
        RefusedStart{"TraceThenAVcdWhereNoFileMayBeCreated", "trace:{dir}/old.bin+vcd:/proc/self/new.vcd",
                     "cannot create VCD file /proc/self/new.vcd: "},
        RefusedStart{"TraceThenAFolderThatIsAFile", "trace:{dir}/old.bin+trace:{dir}/old.vcd/t.bin",
                     "cannot create trace file {dir}/old.vcd/t.bin: Not a directory"},
        RefusedStart{"TraceThenAFolder", "vcd:{dir}/old.vcd+trace:{dir}/dev",
                     "cannot create trace file {dir}/dev: Is a directory"},
        // /proc's folders look writable to root, and still take no new file: the trace file created
        // before the refusal is removed again.
        RefusedStart{"NewTraceThenAVcdThatCannotBeCreatedAfterAll", "trace:{dir}/new.bin+vcd:{dir}/old.vcd+vcd:/proc/new.vcd",
                     "cannot create VCD file /proc/new.vcd: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PpdevPortTest, ARefusingDeviceRaisesThePortErrorOnEveryWrite) {
    for (const char* path : {"/dev/null", "/nonexistent/parport0"}) {
        devices::PpdevPort port(path);
        testing::internal::CaptureStderr();
        EXPECT_THROW(port.Write(0x00), devices::PrivilegedInstruction) << path;
        EXPECT_THROW(port.Write(0x00), devices::PrivilegedInstruction) << path;  // tried again, not cached
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    }
}

struct RefusalCase {
    const char* name;
    std::string path;
    const char* step;
    int error;
    std::string shownPath;  // the path as the details quote it
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class PpdevRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Guards against the reason and the hint going to stderr only: the error itself carries them for the
// error box, in the same words as the stderr line, which stays one line.
TEST_P(PpdevRefusalTest, TheErrorCarriesTheStderrLinesWordsAsItsDetails) {
    const RefusalCase& c = GetParam();
    const std::string details = c.shownPath + ": " + c.step + ": " + std::strerror(c.error) + " (" +
                                devices::PpdevHint(c.error) + ")";
    devices::PpdevPort port(c.path);
    testing::internal::CaptureStderr();
    try {
        port.Write(0x00);
        ADD_FAILURE() << "no error";
    } catch (const devices::PrivilegedInstruction& error) {
        EXPECT_STREQ(error.what(), "Priviligierte Instruktion");
        EXPECT_EQ(error.Details(), details);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Project1: " + details + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PpdevRefusalTest,
    ::testing::Values(RefusalCase{"Missing", "/nonexistent/parport", "open", ENOENT, "/nonexistent/parport"},
                      RefusalCase{"NotAPort", "/dev/null", "claim (PPCLAIM)", ENOTTY, "/dev/null"},
                      RefusalCase{"ControlsInThePath", "/nonexistent/par\nport\x1b", "open", ENOENT,
                                  "/nonexistent/par\\nport\\x1b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PpdevPortTest, HintsNameWhatHelps) {
    EXPECT_NE(devices::PpdevHint(EACCES).find("lp"), std::string::npos);
    EXPECT_NE(devices::PpdevHint(ENOENT).find("modprobe"), std::string::npos);
    EXPECT_NE(devices::PpdevHint(EBUSY).find("modprobe -r lp"), std::string::npos);
    EXPECT_EQ(devices::PpdevHint(EIO), "");
}

}  // namespace
