// What the real lcdtool says when it refuses to start: for a bad argument one line naming it and why,
// then the usage of that command alone (every command's when there is none); for a bad setting or a
// port that cannot be opened one line. Nothing is written to the port in any of these.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDirFixture.h"
#include "ToolProcess.h"

using testing_support::EnvironmentWith;
using testing_support::ToolProcess;

namespace {

namespace fs = std::filesystem;

// The defaults describe a run that never happened: status stays -1, which no test here expects, so
// a program that did not start cannot pass as one that refused.
struct ToolRun {
    int status = -1;
    std::vector<std::string> lines;  // of stderr
    // Existence alone counts, so a trace that was opened and left empty is seen too.
    bool traced = false;             // the trace file exists
};

// Runs the executable as a child process and gathers what a refusal can be judged by: exit status,
// stderr and whether a trace came into being. The two parameterized classes below derive from it
// and add only their table of cases.
class LcdToolMessages : public testing_support::TempDirFixture {
protected:
    // lcdtool `args`, LCD_PORT a trace file in the test's directory unless `settings` name another.
    ToolRun Tool(const std::vector<std::string>& args, std::vector<std::string> settings = {}) {
        const fs::path trace = dir / "trace.bin";
        // The match includes the "=", so only a setting of exactly that name keeps the default
        // away. {"LCD_VOP=200"} gets a working trace port added, and the contrast is then the one
        // thing wrong; {"LCD_PORT=ppdev:/dev/null"} is passed on as it is, and no trace is named
        // at all.
        if (std::ranges::none_of(settings, [](const std::string& s) { return s.starts_with("LCD_PORT="); })) {
            settings.push_back("LCD_PORT=trace:" + trace.string());
        }
        // The program's own path comes first, as argv[0]; the case's arguments follow it in order.
        std::vector<std::string> argv{LCDTOOL};
        argv.insert(argv.end(), args.begin(), args.end());
        const fs::path err = dir / "stderr.txt";
        ToolRun run;
        ToolProcess tool(argv, EnvironmentWith(settings), err.string());
        // ADD_FAILURE rather than ASSERT_TRUE, because the fatal assertions of GoogleTest return
        // without a value and do not compile in a function that returns a ToolRun. The caller
        // therefore goes on, with the default run.
        if (!tool.Started()) {
            ADD_FAILURE() << "cannot start " << LCDTOOL;
            return run;
        }
        // Waiting comes before reading: until the process has ended, stderr.txt may be incomplete
        // and the trace may still be about to appear.
        run.status = tool.Wait();
        std::ifstream in(err);
        // getline drops the line feed but keeps empty lines as entries, so a stray blank line in
        // the output changes the counts that the tests check.
        for (std::string line; std::getline(in, line);) run.lines.push_back(line);
        // Nothing here removes an earlier trace, so the answer belongs to this run alone only
        // where a test calls Tool once, as both parameterized tests do.
        run.traced = fs::exists(trace);
        return run;
    }
};

// Joins the lines again for the failure message, so that a wrong line count shows the whole output
// and not just a number.
std::string Shown(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// The name becomes the end of the test's name through the lambda at the end of the table, so it
// must be unique there and made of letters, digits and underscores only.
struct ArgumentCase {
    const char* name;
    std::vector<std::string> args;
    std::string line;     // the first line of stderr, whole
    std::string command;  // whose usage follows
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds GetParam() alone. TestWithParam would bring in testing::Test a second
// time beside the one the fixture already has.
class BadArgument : public LcdToolMessages, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(BadArgument, IsNamedBeforeTheUsageOfItsCommandAlone) {
    const ArgumentCase& c = GetParam();
    const ToolRun run = Tool(c.args);
    // Status 2 stands for a command line or setting that is refused; a port that fails to open
    // gives 1 in the second table.
    EXPECT_EQ(run.status, 2);
    // Fatal, because the lines below index 0 to 2. The three are the complaint, one usage line and
    // the pointer to the help.
    ASSERT_EQ(run.lines.size(), 3u) << Shown(run.lines);
    EXPECT_EQ(run.lines[0], c.line);
    // The space after the command keeps a longer name with the same beginning from matching; the
    // second comparison admits a usage that ends with the command's name.
    EXPECT_TRUE(run.lines[1].starts_with("usage: lcdtool " + c.command + " ") || run.lines[1] == "usage: lcdtool " + c.command)
        << run.lines[1];
    EXPECT_EQ(run.lines[2], "       lcdtool --help for more");
    // The port was a usable trace, so a missing file shows that the argument was refused before
    // the port was opened.
    EXPECT_FALSE(run.traced);
}

// The wording depends on how far the value was understood: 65 is a number beyond 64, hence "must
// be 1 to 64", while "x", "+1", "-1" and an empty value get "must be a number from". 0x6 is read
// as hexadecimal 6 and fails only on the range 0 to 5. Arguments and bytes are counted from 1: in
// "a\xE4" the bad byte is byte 2 of text argument 2. A line feed in a value must come out escaped,
// or the complaint would take two lines and break the count of three.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArgument,
    testing::Values(
        // Numbers out of range, and texts that are no number.
        ArgumentCase{"ScaleTooLarge", {"show", "--png", "s.png", "--scale", "65", "t.bin"},
                     "lcdtool: --scale 65: must be 1 to 64", "show"},
        ArgumentCase{"AtNotANumber", {"show", "--at", "x", "t.bin"},
                     "lcdtool: --at x: must be a number from 0 to 2000000000", "show"},
        ArgumentCase{"LineTooLargeInHex", {"text", "--line", "0x6", "A"}, "lcdtool: --line 0x6: must be 0 to 5", "text"},
        ArgumentCase{"ColumnWithASign", {"text", "--column", "+1", "A"},
                     "lcdtool: --column +1: must be a number from 0 to 13", "text"},
        ArgumentCase{"ThresholdTooLarge", {"picture", "--threshold", "101", "a.bmp"},
                     "lcdtool: --threshold 101: must be 0 to 100", "picture"},
        ArgumentCase{"ExportThresholdEmpty", {"export", "--format", "c", "--threshold", "", "a.bmp"},
                     "lcdtool: --threshold : must be a number from 0 to 100", "export"},
        ArgumentCase{"LoopNegative", {"play", "--loop", "-1", "a.gif"},
                     "lcdtool: --loop -1: must be a number from 0 to 1000000", "play"},
        ArgumentCase{"DelayTooLong", {"play", "--delay", "3600001", "a.gif"},
                     "lcdtool: --delay 3600001: must be 0 to 3600000", "play"},
        ArgumentCase{"SpeedZero", {"play", "--speed", "0", "a.gif"},
                     "lcdtool: --speed 0: must be a decimal number from 0.01 to 1000", "play"},
        // Values that are none of the choices.
        ArgumentCase{"DitherUnknown", {"picture", "--dither", "foo", "a.bmp"},
                     "lcdtool: --dither foo: must be none, floyd-steinberg, atkinson or bayer4", "picture"},
        ArgumentCase{"SampleUnknown", {"play", "--sample", "bogus", "a.gif"},
                     "lcdtool: --sample bogus: must be nearest or area", "play"},
        ArgumentCase{"FormatUnknown", {"export", "--format", "gif", "a.bmp"},
                     "lcdtool: --format gif: must be c, xbm, pbm or png", "export"},
        ArgumentCase{"NameNoIdentifier", {"export", "--format", "c", "--name", "1x", "a.bmp"},
                     "lcdtool: --name 1x: must be a C identifier", "export"},
        ArgumentCase{"ListenWithoutPort", {"serve", "--listen", "localhost"},
                     "lcdtool: --listen localhost: ADDRESS:PORT expected", "serve"},
        ArgumentCase{"TextNotUtf8", {"text", "ok", "a\xE4"}, "lcdtool: text argument 2 is not UTF-8 at byte 2", "text"},
        // Options a command does not know, or knows only with a value.
        ArgumentCase{"UnknownOption", {"text", "--loud", "A"}, "lcdtool: --loud: unknown option of text", "text"},
        ArgumentCase{"OptionOfAnotherCommand", {"clear", "--line", "1"}, "lcdtool: --line: unknown option of clear",
                     "clear"},
        ArgumentCase{"DecodeUnknownOption", {"decode", "--loud", "t.bin"}, "lcdtool: --loud: unknown option of decode",
                     "decode"},
        ArgumentCase{"ServeUnknownOption", {"serve", "--port", "1"}, "lcdtool: --port: unknown option of serve", "serve"},
        ArgumentCase{"ScaleWithoutValue", {"show", "t.bin", "--scale"}, "lcdtool: --scale: needs a value", "show"},
        ArgumentCase{"LineWithoutValue", {"text", "--line"}, "lcdtool: --line: needs a value", "text"},
        ArgumentCase{"SampleWithoutValue", {"picture", "a.bmp", "--sample"}, "lcdtool: --sample: needs a value",
                     "picture"},
        ArgumentCase{"SpeedWithoutValue", {"play", "a.gif", "--speed"}, "lcdtool: --speed: needs a value", "play"},
        ArgumentCase{"ListenWithoutValue", {"serve", "--listen"}, "lcdtool: --listen: needs a value", "serve"},
        // Files missing or one too many; options that go only with another.
        ArgumentCase{"TraceMissing", {"show", "--state"}, "lcdtool: show: TRACE is missing", "show"},
        ArgumentCase{"OutMissing", {"vcd", "t.bin"}, "lcdtool: vcd: OUT is missing", "vcd"},
        ArgumentCase{"TextMissing", {"text", "--line", "1"}, "lcdtool: text: TEXT is missing", "text"},
        ArgumentCase{"PictureFileMissing", {"picture", "--fast"}, "lcdtool: picture: FILE is missing", "picture"},
        ArgumentCase{"PlayFileMissing", {"play", "--stats"}, "lcdtool: play: FILE is missing", "play"},
        ArgumentCase{"FormatMissing", {"export", "a.bmp"}, "lcdtool: export: --format is missing", "export"},
        ArgumentCase{"SecondPicture", {"picture", "a.bmp", "b.bmp"}, "lcdtool: b.bmp: unexpected argument of picture",
                     "picture"},
        ArgumentCase{"ThirdForVcd", {"vcd", "t.bin", "w.vcd", "x"}, "lcdtool: x: unexpected argument of vcd", "vcd"},
        ArgumentCase{"ArgumentOfInit", {"init", "now"}, "lcdtool: now: unexpected argument of init", "init"},
        ArgumentCase{"ArgumentOfPorts", {"ports", "t.bin"}, "lcdtool: t.bin: unexpected argument of ports", "ports"},
        ArgumentCase{"ArgumentOfContrast", {"contrast", "up"}, "lcdtool: up: unexpected argument of contrast",
                     "contrast"},
        ArgumentCase{"ScaleWithoutPng", {"picture", "--scale", "2", "a.bmp"}, "lcdtool: --scale: only with --png",
                     "picture"},
        ArgumentCase{"StateWithPng", {"show", "--state", "--png", "s.png", "t.bin"},
                     "lcdtool: --state and --png: one or the other", "show"},
        ArgumentCase{"FollowWithAt", {"show", "--follow", "--at", "3", "t.bin"},
                     "lcdtool: --follow: alone, without --at, --state or --png", "show"},
        ArgumentCase{"PngExportWithoutOut", {"export", "--format", "png", "a.bmp"},
                     "lcdtool: --format png: only with --out", "export"},
        // The command line's text is shown, not acted on by the terminal.
        ArgumentCase{"ControlCharactersEscaped", {"text", "--line", "1\n\x1b[2J", "A"},
                     "lcdtool: --line 1\\n\\x1b[2J: must be a number from 0 to 5", "text"},
        ArgumentCase{"QuotesEscaped", {"picture", "--dither", "\"x\"", "a.bmp"},
                     "lcdtool: --dither \\\"x\\\": must be none, floyd-steinberg, atkinson or bayer4", "picture"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a command to name, every command's usage follows.
TEST_F(LcdToolMessages, NoCommandOrAnUnknownOneShowsEveryUsage) {
    // Only the first element spells out its type; the other braces are converted to it. Its empty
    // list is a call with no arguments at all. "--loud" stands where the command belongs, so it is
    // reported as a command and not as an unknown option.
    for (const auto& [args, line] : {std::pair<std::vector<std::string>, std::string>{{}, "lcdtool: no command given"},
                                     {{"frobnicate", "x"}, "lcdtool: frobnicate: no such command"},
                                     {{"--loud"}, "lcdtool: --loud: no such command"}}) {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 2);
        // The complaint, the closing help line and 12 lines between them, as many as the commands
        // named in the cases above. A further usage line changes this number.
        ASSERT_EQ(run.lines.size(), 14u) << Shown(run.lines);
        EXPECT_EQ(run.lines[0], line);
        EXPECT_TRUE(run.lines[1].starts_with("usage: lcdtool show ")) << run.lines[1];
        EXPECT_EQ(run.lines.back(), "       lcdtool --help | --version");
    }
}

// Unlike ArgumentCase it carries its own status, since a refused setting and a port that cannot be
// opened end differently.
struct SettingCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> settings;
    int status;
    std::string line;  // stderr's one line begins with it
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class BadSettingOrPort : public LcdToolMessages, public testing::WithParamInterface<SettingCase> {};

// One line, no usage: the command line was right.
TEST_P(BadSettingOrPort, IsSaidInOneLine) {
    const SettingCase& c = GetParam();
    // Settings without LCD_PORT run against the default trace, so the missing file proves
    // something there; where the case names a ppdev port, no trace could appear anyway.
    const ToolRun run = Tool(c.args, c.settings);
    EXPECT_EQ(run.status, c.status);
    // Exactly one line also means that no usage was printed.
    ASSERT_EQ(run.lines.size(), 1u) << Shown(run.lines);
    // Only the beginning is compared, because the system's own error text may follow, as after
    // "claim (PPCLAIM): ".
    EXPECT_TRUE(run.lines[0].starts_with(c.line)) << run.lines[0];
    EXPECT_FALSE(run.traced);
}

// 200 is above 127 and 0x08 is 8, above 7, so both are numbers out of range; "-1" is not read as a
// number and gets the longer advice. The two ports fail at different steps: /dev/nonexistent
// cannot be opened, whereas /dev/null opens and then refuses the claim.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingOrPort,
    testing::Values(
        // A number too large is understood; only its range needs saying.
        SettingCase{"VopOutOfRange", {"init"}, {"LCD_VOP=200"}, 2,
                    "lcdtool: LCD_VOP=\"200\" is out of range; use a number from 0 to 127"},
        SettingCase{"BiasOutOfRangeInHex", {"init"}, {"LCD_BIAS=0x08"}, 2,
                    "lcdtool: LCD_BIAS=\"0x08\" is out of range; use a number from 0 to 7"},
        SettingCase{"VopNotUnderstood", {"init"}, {"LCD_VOP=dark"}, 2,
                    "lcdtool: LCD_VOP=\"dark\" is not understood; use a number from 0 to 127, decimal or hexadecimal"
                    " with 0x"},
        SettingCase{"BiasNegative", {"serve", "--listen", "127.0.0.1:0"}, {"LCD_BIAS=-1"}, 2,
                    "lcdtool: LCD_BIAS=\"-1\" is not understood; use a number from 0 to 7, decimal or hexadecimal"
                    " with 0x"},
        // The device says why it cannot open the port; lcdtool says no more.
        SettingCase{"PortMissing", {"init"}, {"LCD_PORT=ppdev:/dev/nonexistent"}, 1,
                    "lcdtool: /dev/nonexistent: open: No such file or directory"},
        SettingCase{"PortNoPpdevNode", {"text", "A"}, {"LCD_PORT=ppdev:/dev/null"}, 1,
                    "lcdtool: /dev/null: claim (PPCLAIM): "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
