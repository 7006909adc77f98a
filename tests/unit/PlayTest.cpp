// lcdtool play, the real executable on a trace file, its animations written by Pillow: what the emulated
// display shows, frame after frame, read back from the trace.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TempDirFixture.h"
#include "ToolProcess.h"
#include "WireBytes.h"
#include "display/LcdFrame.h"
#include "emulator/model/Pcd8544.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EnvironmentWith;
using testing_support::ToolProcess;

// The three frames of the animations: black, white, and the left half black. No display between two of
// them, as the changed-frame sender writes one over another, looks like a third. The display starts
// white, cleared by the start-up: the first frame is one that changes it.
enum Shown : char { White = 'W', Black = 'B', Half = 'H' };

LcdFrame FrameOf(Shown shown) {
    LcdFrame frame{};
    for (int bank = 0; bank < LcdBanks; ++bank) {
        for (int x = 0; x < LcdColumns; ++x) {
            const bool dark = shown == Black || (shown == Half && x < LcdColumns / 2);
            frame[static_cast<std::size_t>(bank * LcdColumns + x)] = dark ? 0xFF : 0x00;
        }
    }
    return frame;
}

// The frames that the display showed whole, in order, one letter each (`shown`), and what it shows now
// (`last`: a letter, or '?' for none of the three): the trace fed to an emulated display that lcdtool
// init has started (and cleared, which is not one of them). It takes a growing trace piece by piece.
class Screens {
public:
    Screens() {
        const std::vector<std::uint8_t> startUp = testing_support::WireBytes().StartUp().Bytes();
        display_.Feed(startUp.data(), startUp.size());
    }

    // Feeds what `trace` holds beyond what was fed before.
    Screens& Read(const std::vector<std::uint8_t>& trace) {
        for (; fed_ < trace.size(); ++fed_) {
            display_.Feed(trace[fed_]);
            const char matched = Matched();
            if (matched != '?' && matched != now_) shown += matched;
            now_ = matched;
        }
        last = std::string(1, now_);
        return *this;
    }

    std::string shown;
    std::string last;

private:
    // Four bytes tell the three frames apart, and most displays between them from all three: the whole
    // RAM is compared only when they fit.
    char Matched() const {
        const auto& ram = display_.Ram();
        for (Shown frame : {White, Black, Half}) {
            const LcdFrame& bytes = Frames()[frame == White ? 0 : frame == Black ? 1 : 2];
            bool fits = true;
            for (const std::size_t at : {0, 83, LcdFrameBytes - 84, LcdFrameBytes - 1}) {
                fits = fits && ram[at] == bytes[at];
            }
            if (fits && std::equal(ram.begin(), ram.end(), bytes.begin())) return frame;
        }
        return '?';
    }

    static const std::array<LcdFrame, 3>& Frames() {
        static const std::array<LcdFrame, 3> frames{FrameOf(White), FrameOf(Black), FrameOf(Half)};
        return frames;
    }

    emulator::Pcd8544 display_;
    std::size_t fed_ = 0;
    char now_ = White;
};

Screens ScreensOf(const std::vector<std::uint8_t>& trace) { return std::move(Screens().Read(trace)); }

class Play : public testing_support::TempDirFixture {
protected:
    void SetUp() override {
        TempDirFixture::SetUp();
        if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0) GTEST_SKIP() << "no Pillow";
    }

    fs::path Trace() const { return dir / "trace.bin"; }
    fs::path Err() const { return dir / "stderr.txt"; }

    // Writes the three frames with Pillow as FILE (its format by the extension), 100 ms each, with
    // Pillow's `loop` (none: no loop count in the file); WebP lossless, so that the colours stay.
    fs::path Animation(const std::string& name, const std::string& loop) {
        const fs::path file = dir / name;
        const std::string script =
            "from PIL import Image\n"
            "frames = [Image.new('RGB', (84, 48), c) for c in ('black', 'white', 'white')]\n"
            "frames[2].paste((0, 0, 0), (0, 0, 42, 48))\n"
            "extra = {} if '" + loop + "' == '' else {'loop': int('" + loop + "' or 0)}\n"
            "frames[0].save('" + file.string() + "', save_all=True, append_images=frames[1:], duration=100,"
            " lossless=True, **extra)\n";
        const fs::path py = dir / "write.py";
        std::ofstream(py) << script;
        EXPECT_EQ(std::system(("/usr/bin/python3 " + py.string()).c_str()), 0);
        return file;
    }

    // Runs lcdtool play `args` on trace:TRACE to its end.
    int Run(const std::vector<std::string>& args) {
        ToolProcess tool(Argv(args), EnvironmentWith({"LCD_PORT=trace:" + Trace().string()}), Err());
        return tool.Wait();
    }

    std::vector<std::string> Argv(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{LCDTOOL, "play"};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    std::vector<std::uint8_t> TraceBytes() const {
        std::ifstream in(Trace(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string ErrText() const {
        std::ifstream in(Err());
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// Every frame of each format in order, as often as the file or --loop says. Pillow's loop means what the
// format's count means: for a GIF the loops after the first play, for a WebP and an APNG the plays.
TEST_F(Play, ShowsEveryFrameInOrderAsOftenAsAsked) {
    struct Case {
        const char* file;
        const char* loop;  // Pillow's
        std::vector<std::string> options;
        const char* shown;
    };
    const Case cases[] = {
        {"once.gif", "", {}, "BWH"},
        {"twice.gif", "1", {}, "BWHBWH"},
        {"twice.gif", "1", {"--loop", "3"}, "BWHBWHBWH"},
        {"twice.gif", "1", {"--loop", "1"}, "BWH"},
        {"twice.webp", "2", {}, "BWHBWH"},
        {"once.webp", "1", {"--loop", "1"}, "BWH"},
        {"once.png", "1", {}, "BWH"},
        {"twice.png", "2", {}, "BWHBWH"},
        {"forever.png", "0", {"--loop", "2"}, "BWHBWH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " loop " + c.loop);
        const fs::path file = Animation(c.file, c.loop);
        std::vector<std::string> args{"--every-frame", "--speed", "50"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(file.string());
        ASSERT_EQ(Run(args), 0) << ErrText();
        const Screens screens = ScreensOf(TraceBytes());
        EXPECT_EQ(screens.shown, c.shown);
        EXPECT_EQ(screens.last, "H");
        EXPECT_EQ(ErrText(), "");
    }
}

// Left to keep time at a speed no port keeps up with, frames may be left out, but never reordered, and
// the last always shows.
TEST_F(Play, LeavesOutLateFramesButKeepsTheOrderAndTheLast) {
    const fs::path file = Animation("fast.gif", "");
    ASSERT_EQ(Run({"--speed", "1000", "--loop", "20", file.string()}), 0) << ErrText();
    const Screens screens = ScreensOf(TraceBytes());
    std::string expected;
    for (int i = 0; i < 20; ++i) expected += "BWH";
    std::size_t at = 0;
    for (char c : screens.shown) {
        at = expected.find(c, at);
        ASSERT_NE(at, std::string::npos) << screens.shown << " is not in the animation's order";
        ++at;
    }
    EXPECT_EQ(screens.last, "H");
}

// A folder is a slide show of its pictures by name; a file that cannot be read is named on stderr and
// left out, the others are shown, and the status says that one failed.
TEST_F(Play, PlaysAFolderByNameAndGoesOnPastABadFile) {
    const fs::path show = dir / "show";
    fs::create_directory(show);
    Animation("show/3.gif", "");
    std::ofstream(show / "2.gif") << "GIF89a and nothing";
    std::ofstream(show / "notes.txt") << "not a picture";
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; "
                           "i = Image.new('RGB', (84, 48), 'white'); i.paste((0, 0, 0), (0, 0, 42, 48)); "
                           "i.save('" + (show / "1.png").string() + "')\"")
                              .c_str()),
              0);
    EXPECT_EQ(Run({"--every-frame", "--delay", "1", "--speed", "50", show.string()}), 1);
    EXPECT_EQ(ScreensOf(TraceBytes()).shown, "HBWH");
    EXPECT_EQ(ErrText(), "lcdtool: " + (show / "2.gif").string() + ": GIF-Bild ist ungültig.\n");
}

// Nothing that can be played: the port is not opened, the trace not even made.
TEST_F(Play, WithoutAFrameLeavesThePortAlone) {
    std::ofstream(dir / "bad.gif") << "GIF89a";
    EXPECT_EQ(Run({(dir / "bad.gif").string(), (dir / "missing.png").string()}), 1);
    EXPECT_FALSE(fs::exists(Trace()));
    EXPECT_EQ(ErrText(), "lcdtool: " + (dir / "bad.gif").string() + ": GIF-Bild ist ungültig.\nlcdtool: Datei " +
                             (dir / "missing.png").string() + " kann nicht geöffnet werden.\n");
}

// A stop signal ends a play for ever between two frames: exit status 0, a whole frame on the display,
// or with --exit the lines all low after it.
TEST_F(Play, EndsCleanlyOnAStopSignal) {
    const fs::path file = Animation("endless.gif", "0");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const bool exit : {false, true}) {
            SCOPED_TRACE(std::to_string(signal) + (exit ? " --exit" : ""));
            std::vector<std::string> args{file.string()};
            if (exit) args.insert(args.begin(), "--exit");
            fs::remove(Trace());
            ToolProcess tool(Argv(args), EnvironmentWith({"LCD_PORT=trace:" + Trace().string()}), Err());
            // Waits until a second frame went out: the play runs, and is past its start.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            Screens screens;
            while (screens.Read(TraceBytes()).shown.size() < 2) {
                ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no second frame: " << ErrText();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            tool.Signal(signal);
            ASSERT_EQ(tool.Wait(), 0) << ErrText();
            std::vector<std::uint8_t> trace = TraceBytes();
            if (exit) {
                ASSERT_FALSE(trace.empty());
                EXPECT_EQ(trace.back(), 0x00);
                trace.pop_back();
            }
            EXPECT_NE(ScreensOf(trace).last, "?");
        }
    }
}

// --sample area averages each frame into the preview, in each way a frame is read: Qt's readers (GIF,
// WebP) and the APNG reader. A checkerboard of single pixels at twice the preview's size, and then its
// inverse: sampled, each shows one of its colours everywhere (dark, then light); averaged, both are gray
// 128, which the threshold at 51 makes dark.
TEST_F(Play, AveragesEveryKindOfFrameWhenAsked) {
    for (const char* name : {"checker.gif", "checker.png", "checker.webp"}) {
        SCOPED_TRACE(name);
        const fs::path file = dir / name;
        const fs::path py = dir / "checker.py";
        std::ofstream(py) << "from PIL import Image\n"
                             "frames = []\n"
                             "for phase in (0, 1):\n"
                             "    image = Image.new('L', (336, 192))\n"
                             "    image.putdata([255 * ((x + y + phase) % 2) for y in range(192) for x in range(336)])\n"
                             "    frames.append(image.convert('RGB'))\n"
                             "frames[0].save('"
                          << file.string()
                          << "', save_all=True, append_images=frames[1:], duration=100, lossless=True)\n";
        ASSERT_EQ(std::system(("/usr/bin/python3 " + py.string()).c_str()), 0);
        ASSERT_EQ(Run({"--every-frame", "--loop", "1", "--speed", "50", file.string()}), 0) << ErrText();
        EXPECT_EQ(ScreensOf(TraceBytes()).shown, "BW");
        ASSERT_EQ(Run({"--every-frame", "--loop", "1", "--speed", "50", "--sample", "area", "--threshold", "51",
                       file.string()}),
                  0)
            << ErrText();
        EXPECT_EQ(ScreensOf(TraceBytes()).shown, "B");
    }
}

// A play for ever of frames that take no time would keep a core busy for nothing: it plays once.
TEST_F(Play, PlaysOnceWhatTakesNoTimeForEver) {
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; "
                           "Image.new('RGB', (84, 48), 'black').save('" + (dir / "black.png").string() + "')\"")
                              .c_str()),
              0);
    EXPECT_EQ(Run({"--loop", "0", "--delay", "0", "--every-frame", (dir / "black.png").string()}), 0) << ErrText();
    EXPECT_EQ(ScreensOf(TraceBytes()).shown, "B");
}

TEST_F(Play, RefusesArgumentsItDoesNotTake) {
    const std::vector<std::vector<std::string>> refused = {
        {},           {"--speed", "0", "a.gif"}, {"--speed", "1e3", "a.gif"}, {"--speed", "2000", "a.gif"},
        {"--speed", ".", "a.gif"}, {"--loop", "-1", "a.gif"}, {"--delay", "x", "a.gif"}, {"--loud", "a.gif"},
        {"a.gif", "--speed"},         {"--sample", "bogus", "a.gif"},
    };
    for (const std::vector<std::string>& args : refused) {
        EXPECT_EQ(Run(args), 2) << testing::PrintToString(args);
    }
    EXPECT_FALSE(fs::exists(Trace()));
}

}  // namespace
