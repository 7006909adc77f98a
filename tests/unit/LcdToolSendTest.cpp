// lcdtool's init, clear and text, the real executable writing a trace: the exact port bytes (the
// window's start-up, "Clear LCD", the window's cursor typing the same keys from the same cell), what
// the emulated display then shows, and the settings and ports it refuses; picture --fast against the
// window's frame of the same picture, and picture and export --sample area on a picture whose means
// are known.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BitmapFiles.h"
#include "ProbePort.h"
#include "ToolProcess.h"
#include "WireBytes.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "emulator/model/Pcd8544.h"
#include "emulator/wire/WireDecoder.h"
#include "text/GlyphTable.h"
#include "text/TextCursor.h"

using testing_support::EnvironmentWith;
using testing_support::ProbePort;
using testing_support::ToolProcess;
using testing_support::WireBytes;

namespace {

namespace fs = std::filesystem;

// The lines that the window leaves after any byte it sent with the last bit 0 (as after its start-up):
// a command of lcdtool begins there too.
constexpr std::uint8_t Idle = 0xF9;

struct ToolRun {
    int status = -1;
    std::string err;
    std::vector<std::uint8_t> trace;
    bool traced = false;  // the trace file exists
};

class LcdToolSend : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("lcdtool-send-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Trace() const { return dir_ / "trace.bin"; }

    // Runs lcdtool with `args`, LCD_PORT (trace:TRACE unless given) and the other `settings`
    // ("NAME=VALUE"; LCD_VOP and LCD_BIAS only from there).
    ToolRun Tool(const std::vector<std::string>& args, std::string port = "", std::vector<std::string> settings = {}) {
        fs::remove(Trace());
        if (port.empty()) port = "trace:" + Trace().string();
        if (port != "unset") settings.push_back("LCD_PORT=" + port);
        std::vector<std::string> argv{LCDTOOL};
        argv.insert(argv.end(), args.begin(), args.end());
        const fs::path err = dir_ / "stderr.txt";
        ToolRun run;
        ToolProcess tool(argv, EnvironmentWith(settings), err);
        if (!tool.Started()) {
            ADD_FAILURE() << "cannot start " << LCDTOOL;
            return run;
        }
        run.status = tool.Wait();
        std::ifstream errIn(err);
        run.err.assign(std::istreambuf_iterator<char>(errIn), {});
        run.traced = fs::exists(Trace());
        std::ifstream traceIn(Trace(), std::ios::binary);
        run.trace.assign(std::istreambuf_iterator<char>(traceIn), {});
        return run;
    }

    fs::path dir_;
};

// The display after the window's start-up and then `bytes`.
emulator::Pcd8544 AfterStartUp(const std::vector<std::uint8_t>& bytes) {
    emulator::Pcd8544 display;
    const std::vector<std::uint8_t> startUp = WireBytes().StartUp().Bytes();
    display.Feed(startUp.data(), startUp.size());
    display.Feed(bytes.data(), bytes.size());
    return display;
}

// The 6 x 14 cells as far as they can be read back: each cell's character, '?' for a cell no glyph
// matches; a line a row.
std::string Grid(const emulator::Pcd8544& display) {
    const auto& ram = display.Ram();
    std::string text;
    for (int line = 0; line < 6; ++line) {
        for (int cell = 0; cell < 14; ++cell) {
            char shown = '?';
            for (int code = 32; code <= 127 && shown == '?'; ++code) {
                bool same = ram[static_cast<std::size_t>(line * 84 + cell * 6 + 5)] == 0;
                for (int c = 0; c < 5; ++c) {
                    same = same && ram[static_cast<std::size_t>(line * 84 + cell * 6 + c)] == GlyphTable[code - 32][c];
                }
                if (same) shown = static_cast<char>(code);
            }
            text += shown;
        }
        text += '\n';
    }
    return text;
}

// `rows` padded to the 6 x 14 cells, blank beyond them, as Grid prints them.
std::string GridOf(const std::vector<std::string>& rows) {
    std::string grid;
    for (std::size_t line = 0; line < 6; ++line) {
        const std::string row = line < rows.size() ? rows[line] : "";
        grid += row + std::string(14 - row.size(), ' ') + '\n';
    }
    return grid;
}

struct TextCase {
    const char* name;
    int line;
    int column;
    std::vector<std::string> arguments;
    std::string keys;  // the same as the window gets them: Windows-1252 codes, '\n' for "neue Zeile"
    std::vector<std::string> grid;  // the lines the display shows afterwards; the rest blank
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextAtCell : public LcdToolSend, public testing::WithParamInterface<TextCase> {};

// The bytes of the window's cursor at that cell (the controller's address there, as typing would have
// left it) for the same keys, and the grid the display then shows.
TEST_P(TextAtCell, SendsWhatTheWindowsCursorSends) {
    const TextCase& c = GetParam();
    std::vector<std::string> args{"text", "--line", std::to_string(c.line), "--column", std::to_string(c.column)};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    const ToolRun run = Tool(args);
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::uint8_t> expected;
    {
        ProbePort port;
        PortImage = Idle;
        LcdGotoXY(static_cast<std::uint8_t>(6 * c.column), static_cast<std::uint8_t>(c.line));
        TextColumn = static_cast<std::uint8_t>(c.column);
        TextLine = static_cast<std::uint8_t>(c.line);
        for (const char key : c.keys) {
            if (key == '\n') {
                TextNewLine();
            } else {
                TextPutKey(static_cast<std::uint8_t>(key));
            }
        }
        expected = port.Bytes();
    }
    EXPECT_EQ(run.trace, expected);

    const emulator::Pcd8544 display = AfterStartUp(run.trace);
    EXPECT_EQ(Grid(display), GridOf(c.grid));
    EXPECT_EQ(display.ProtocolViolations(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAtCell,
    testing::Values(
        TextCase{"top_left", 0, 0, {"Hallo"}, "Hallo", {"Hallo"}},
        TextCase{"mid_line", 2, 5, {"Welt"}, "Welt", {"", "", "     Welt"}},
        // The 15th key of the line breaks it, before it is drawn.
        TextCase{"break_after_the_14th_cell", 1, 10, {"abcdefgh"}, "abcdefgh", {"", "          abcd", "efgh"}},
        // A break after the sixth line clears the display and goes on at the top-left.
        TextCase{"last_line_starts_over_cleared", 5, 12, {"xyz"}, "xyz", {"z"}},
        TextCase{"arguments_on_new_lines", 3, 4, {"eins", "zwei"}, "eins\nzwei", {"", "", "", "    eins", "zwei"}},
        TextCase{"line_feed_starts_a_new_line", 0, 13, {"a\nb"}, "a\nb", {"             a", "b"}},
        // "neue Zeile" on the sixth line clears too.
        TextCase{"new_line_on_the_last_line_clears", 5, 0, {"a", "b"}, "a\nb", {"b"}},
        // ö, ß and € have codes above 127: each counts a cell and draws nothing, so the line breaks three
        // cells early, after "m".
        TextCase{"codes_above_127_count_and_draw_nothing", 0, 0, {"Gr\xC3\xB6\xC3\x9F" "e 5\xE2\x82\xAC und mehr"},
                 "Gr\xF6\xDF" "e 5\x80 und mehr", {"Gre 5 und m", "ehr"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LcdToolSend, InitSendsTheWindowsStartUpWithTheContrastSettings) {
    ToolRun run = Tool({"init"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.trace, WireBytes().StartUp().Bytes());
    run = Tool({"init"}, "", {"LCD_VOP=0x50", "LCD_BIAS=4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.trace, WireBytes().StartUp(0x50, 4).Bytes());
    run = Tool({"init", "--exit"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.trace, WireBytes().StartUp().Raw(0x00).Bytes());
}

TEST_F(LcdToolSend, ClearSendsWhatClearLcdSends) {
    ToolRun run = Tool({"clear"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.trace, WireBytes(Idle).Clear().Goto(0, 0).Bytes());
    run = Tool({"clear", "--exit"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.trace, WireBytes(Idle).Clear().Goto(0, 0).Raw(0x00).Bytes());
}

// A text on a display with text on it: only the cells it types change; no reset, no exit write.
TEST_F(LcdToolSend, TextBuildsOnWhatTheDisplayShows) {
    const ToolRun first = Tool({"text", "--line", "1", "Status: ok"});
    ASSERT_EQ(first.status, 0) << first.err;
    const ToolRun second = Tool({"text", "--line", "1", "--column", "8", "no"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.trace.back(), 0x00);
    std::vector<std::uint8_t> both = first.trace;
    both.insert(both.end(), second.trace.begin(), second.trace.end());
    EXPECT_EQ(Grid(AfterStartUp(both)), GridOf({"", "Status: no"}));
}

// --fast sends the frame alone in bursts, without the window's clear first: on a display with text on
// it, the same picture as the window's frame shows (the picture's own bytes, in the window's order),
// the address back at the top-left, in 8 097 writes against 27 918, and the wire breaks no rule.
TEST_F(LcdToolSend, PictureFastShowsTheWindowsPictureInFewerWrites) {
    const std::string picture = (dir_ / "picture.bmp").string();
    testing_support::WriteFile(picture, testing_support::Bitmap24(84, 48, [](int x, int y) {
        const bool dark = (x * 7 + y * 3) % 11 < 4 || (x < 20 && y < 5) || x == 83 || y == 47 - x / 4;
        return dark ? 0x000000u : 0xFFFFFFu;
    }));
    const ToolRun window = Tool({"picture", picture});
    ASSERT_EQ(window.status, 0) << window.err;
    const ToolRun fast = Tool({"picture", "--fast", picture});
    ASSERT_EQ(fast.status, 0) << fast.err;
    EXPECT_EQ(window.trace.size(), 27918U);
    EXPECT_EQ(fast.trace.size(), 8097U);

    std::vector<std::uint8_t> overText = WireBytes(Idle).Goto(0, 2).Text("Hallo Welt").Bytes();
    overText.insert(overText.end(), fast.trace.begin(), fast.trace.end());
    const emulator::Pcd8544 shown = AfterStartUp(overText);
    const emulator::Pcd8544 windows = AfterStartUp(window.trace);
    EXPECT_EQ(testing_support::Screen(shown), testing_support::Screen(windows));
    EXPECT_EQ(shown.Ram(), windows.Ram());
    EXPECT_NE(testing_support::Screen(shown).find('#'), std::string::npos);
    EXPECT_EQ(shown.X(), 0);
    EXPECT_EQ(shown.Y(), 0);

    emulator::WireDecoder wire;
    std::vector<std::uint8_t> session = WireBytes().StartUp().Bytes();
    session.insert(session.end(), overText.begin(), overText.end());
    for (const std::uint8_t b : session) wire.Feed(b);
    EXPECT_FALSE(wire.Faulty());
}

// A checkerboard of single pixels at twice the preview's size, black where x + y is even: nearest
// sampling shows only its black pixels (the one under each preview pixel's centre is at odd x and y),
// averaging gray 128 everywhere, above the threshold of position 50 (127), not above that of 51 (128).
TEST_F(LcdToolSend, SampleAreaAveragesThePictureIntoThePreview) {
    const std::string picture = (dir_ / "checker.bmp").string();
    testing_support::WriteFile(picture, testing_support::Bitmap24(336, 192, [](int x, int y) {
        return (x + y) % 2 == 0 ? 0x000000u : 0xFFFFFFu;
    }));
    auto shown = [&](const std::vector<std::string>& args) {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return testing_support::Screen(AfterStartUp(run.trace));
    };
    std::string allDark, allLight;
    for (int row = 0; row < 48; ++row) allDark += std::string(84, '#') + '\n', allLight += std::string(84, '.') + '\n';
    EXPECT_EQ(shown({"picture", picture}), allDark);
    EXPECT_EQ(shown({"picture", "--sample", "nearest", picture}), allDark);
    EXPECT_EQ(shown({"picture", "--sample", "area", picture}), allLight);
    EXPECT_EQ(shown({"picture", "--sample", "area", "--threshold", "51", picture}), allDark);

    // export takes it too: a PBM of 84 x 48 white pixels, 11 bytes a row.
    const std::string pbm = (dir_ / "checker.pbm").string();
    const ToolRun exported = Tool({"export", "--sample", "area", "--format", "pbm", "--out", pbm, picture}, "unset");
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::ifstream in(pbm, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "P4\n84 48\n" + std::string(11 * 48, '\0'));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::string port;  // {trace} stands for the trace file's path
    std::vector<std::string> settings;
    int status;
    std::string err;  // stderr begins with it
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refused : public LcdToolSend, public testing::WithParamInterface<RefusalCase> {};

// One line says why; nothing is written, not even a trace file beside the refused setting.
TEST_P(Refused, SaysWhyAndWritesNothing) {
    const RefusalCase& c = GetParam();
    std::string port = c.port;
    if (const std::size_t at = port.find("{trace}"); at != std::string::npos) port.replace(at, 7, Trace().string());
    const ToolRun run = Tool(c.args, port, c.settings);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(run.traced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    testing::Values(
        RefusalCase{"simulator", {"clear"}, "sim", {}, 2,
                    "lcdtool: LCD_PORT=\"sim\": lcdtool has no window to show the simulator in; look at a picture with"
                    " lcdtool picture FILE --png OUT"},
        RefusalCase{"simulator_joined", {"text", "x"}, "trace:{trace}+sim", {}, 2, "lcdtool: LCD_PORT=\"trace:"},
        RefusalCase{"unknown_port", {"clear"}, "lpt1", {}, 2, "lcdtool: LCD_PORT=\"lpt1\" is not understood; use auto"},
        RefusalCase{"bad_contrast", {"init"}, "trace:{trace}", {"LCD_VOP=200"}, 2,
                    "lcdtool: LCD_VOP=\"200\" is out of range; use a number from 0 to 127"},
        // Devices refused as Project1 refuses them, with its status; the trace before one is not made.
        RefusalCase{"io_address_not_listed", {"clear"}, "trace:{trace}+io:0x70", {}, 2,
                    "lcdtool: io:0x70: no parallel port has this base address; the kernel lists"},
        RefusalCase{"trace_file_cannot_be_created", {"text", "x"}, "trace:{trace}/t.bin", {}, 2,
                    "lcdtool: cannot create trace file "}),
    [](const auto& info) { return std::string(info.param.name); });

// The text is bad, not the port: the usage of text follows the line that says where.
TEST_F(LcdToolSend, TextThatIsNotUtf8IsABadArgument) {
    const ToolRun run = Tool({"text", "ok", "a\xE4"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("lcdtool: text argument 2 is not UTF-8 at byte 2\nusage: lcdtool text ")) << run.err;
    EXPECT_FALSE(run.traced);
}

// The port refuses the first write: the port device's reason, said once; the trace beside it has had
// that write, as every device of a join gets each one. The line is lcdtool's own (the device's once said
// "Project1:").
TEST_F(LcdToolSend, RefusedPortWriteIsAnError) {
    const ToolRun run = Tool({"clear"}, "ppdev:/dev/null+trace:" + Trace().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("lcdtool: /dev/null: claim (PPCLAIM): ")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.trace, std::vector<std::uint8_t>{Idle});
}

// Left to lcdtool, the port is /dev/parport0 as in Project1; without one there is no simulator to fall
// back on.
TEST_F(LcdToolSend, WithoutLcdPortAndParport0ThereIsNoDisplay) {
    if (fs::exists("/dev/parport0")) GTEST_SKIP() << "this machine has /dev/parport0";
    const ToolRun run = Tool({"clear"}, "unset");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("lcdtool: /dev/parport0 not found; name the display's port with LCD_PORT="))
        << run.err;
}

}  // namespace
