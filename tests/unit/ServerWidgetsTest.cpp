// The widgets of a client's screen as the display shows them: each widget type drawn into the frame,
// sent through the link and read back from the emulated display; their motion across ticks; what they
// leave out at the edges of the display and of their frames; the heartbeat and the cursor over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ServerFrames.h"
#include "server/render/RenderTick.h"

using namespace server;
using server_frames::Picture;
using server_frames::Set;
using server_frames::Shown;
using server_frames::ShownPart;
using server_frames::Text;

namespace {

// Counts the dark pixels of a text picture; the light '.' and the line ends do not count. Most
// tests use it twice, on the whole display and on the part they expect to be drawn: equal counts
// show that nothing dark lies outside that part.
int DarkCount(const std::string& shown) { return static_cast<int>(std::count(shown.begin(), shown.end(), '#')); }

// Built in the form Shown gives, a line end after each row, so the two can be compared as strings.
const std::string BlankDisplay = [] {
    std::string blank;
    for (int y = 0; y < LcdRows; ++y) blank += std::string(LcdColumns, '.') + '\n';
    return blank;
}();

// One client with one screen, its heartbeat off unless a test turns it on.
class ClientScreen : public testing::Test {
protected:
    // The fixture holds this one client with its one screen from the start, which screen() relies
    // on when it takes index 0 of both.
    ClientScreen() { clients_.push_back(OneScreenClient()); }

    // The heartbeat is set off because its heart in the top right cell would add dark pixels to
    // the counts and to the comparisons of whole displays.
    static Client OneScreenClient() {
        Client client;
        client.id = 7;
        client.greeted = true;
        Screen screen;
        screen.id = "s";
        screen.heartbeat = Heartbeat::Off;
        client.screens.push_back(screen);
        return client;
    }

    Screen& screen() { return clients_[0].screens[0]; }
    // The reference points into the screen's vector, so the next Add may move the widgets and
    // leave it dangling. Finish setting a widget up before adding another.
    Widget& Add(Widget widget) {
        screen().widgets.push_back(std::move(widget));
        return screen().widgets.back();
    }

    // The frame the screen shows `tick` ticks after it came up.
    FrameBytes At(int tick) { return FramesOf(clients_, tick + 1).back(); }

    // Each call starts with a fresh Rotation, so calls do not influence one another and a test may
    // ask for At(6) and then At(2). The element at index k is the frame k ticks after the screen
    // came up. The count must be at least 1 where the caller takes back() of the result, as At and
    // Plain do.
    static std::vector<FrameBytes> FramesOf(const std::vector<Client>& clients, int count) {
        Rotation rotation;
        std::vector<FrameBytes> frames;
        // The same rotation goes into each call, as it carries the time from one tick to the next;
        // a new one per tick would give the first frame again and again.
        for (int k = 0; k < count; ++k) frames.push_back(RenderTick(clients, rotation).frame);
        return frames;
    }

    // The frame of a screen holding just `widgets`, at its first tick: what a moving widget is expected
    // to show, drawn the plain way.
    static FrameBytes Plain(std::vector<Widget> widgets) {
        // A client of its own, so a test can work out its expected frame without touching the
        // widgets in clients_. Sharing OneScreenClient keeps the two screens alike in all but
        // their widgets.
        std::vector<Client> clients{OneScreenClient()};
        clients[0].screens[0].widgets = std::move(widgets);
        return FramesOf(clients, 1).back();
    }

    std::vector<Client> clients_;
};

// --- strings ---

TEST_F(ClientScreen, StringDrawsItsGlyphsInSixByEightCellsAtItsPlace) {
    Add(Text(2, 2, U"Hi"));
    const FrameBytes frame = At(0);
    // Places are cells counted from 1 and parts are pixels counted from 0: cell (2, 2) starts at
    // pixel ((2 - 1) * 6, (2 - 1) * 8) = (6, 8), and two characters are 12 pixels wide.
    EXPECT_EQ(ShownPart(frame, 6, 8, 12, 8), Picture(R"(
#...#...#...
#...#.......
#...#..##...
#####...#...
#...#...#...
#...#...#...
#...#..###..
............
)"));
    // The whole display is as dark as this part alone, so the string left no pixel elsewhere.
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 6, 8, 12, 8)));
}

// A client that lays two widgets over each other (as the lcdproc client does on a narrow display) has
// the later one read in the cells they share, as on a character display: "Hi" over "Xe" shows "Hi", and
// a bar of 4 pixels over "WW" takes the first W's cell and leaves the second.
TEST_F(ClientScreen, ALaterWidgetTakesTheCellsItSharesWithAnEarlierOne) {
    // The order of the Add calls is the order of drawing, and the test depends on it: with "Xe"
    // added last, "Xe" would be read.
    Add(Text(2, 2, U"Xe"));
    Add(Text(2, 2, U"Hi"));
    Widget bar;
    bar.id = "b";
    bar.type = WidgetType::HBar;
    bar.set = true;
    bar.x = 1;
    bar.y = 3;
    bar.length = 4;
    Add(Text(1, 3, U"WW"));
    Add(bar);
    std::vector<Client> expected{OneScreenClient()};
    // The bar covers only four of its cell's six columns and leaves the top and bottom rows light,
    // so a W that was merely drawn over would still show beside it. The expected screen has no W
    // in that cell at all, which makes the test fail unless the cell is cleared first.
    expected[0].screens[0].widgets = {Text(2, 2, U"Hi"), Text(2, 3, U"W"), bar};
    EXPECT_EQ(Shown(At(0)), Shown(FramesOf(expected, 1).back()));
}

// Ä and ß from the server's own table; a CJK character has no glyph and draws the replacement.
TEST_F(ClientScreen, StringDrawsLettersOfItsOwnTableAndTheReplacement) {
    Add(Text(1, 1, U"Äß\u4E2D"));
    EXPECT_EQ(ShownPart(At(0), 0, 0, 18, 8), Picture(R"(
.#.#...##...#...#.
......#..#...###..
.###..#..#..####..
#...#.#.#...###.#.
#####.#..#..##.##.
#...#.#...#.#####.
#...#.#.##..##.##.
..................
)"));
}

TEST_F(ClientScreen, StringEndsAtTheDisplaysRightEdgeWithoutWrapping) {
    // Column 13 starts at pixel 12 * 6 = 72 and the display is 84 pixels wide, so A and B fill the
    // last two cells and C would need a column 15.
    Add(Text(13, 1, U"ABC"));
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 72, 0, 12, 8), Picture(R"(
.###..####..
#...#.#...#.
#...#.#...#.
#...#.####..
#####.#...#.
#...#.#...#.
#...#.####..
............
)"));
    // A C carried over to the next line or to the left edge would make the whole display darker
    // than these two cells.
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 72, 0, 12, 8)));
}

// A string that must stay invisible. x and y are the cell it is placed at, counted from 1; set
// false stands for a widget that was added but not given its contents.
struct HiddenCase {
    const char* name;
    int x;
    int y;
    bool set;
};

class HiddenString : public ClientScreen, public testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenString, DrawsNothing) {
    Widget& widget = Add(Text(GetParam().x, GetParam().y, U"Hello"));
    widget.set = GetParam().set;
    EXPECT_EQ(Shown(At(0)), BlankDisplay);
}

// Only "never_set" has a place on the display, so there the flag alone must keep it dark. In
// "column_0" the letters after the first would fall into columns 1 to 4; the blank display shows
// that the whole string is dropped, not just the letter that lies outside.
INSTANTIATE_TEST_SUITE_P(Cases, HiddenString,
                         testing::Values(HiddenCase{"never_set", 1, 1, false}, HiddenCase{"at_0_0", 0, 0, true},
                                         HiddenCase{"column_0", 0, 2, true}, HiddenCase{"line_0", 2, 0, true},
                                         HiddenCase{"below_the_display", 1, 7, true},
                                         HiddenCase{"right_of_the_display", 15, 1, true},
                                         HiddenCase{"negative", -3, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- title ---

TEST_F(ClientScreen, TitleIsABarOfBlocksAroundItsTextOnTheTopLine) {
    // The bar is two cells of blocks (12 pixels), a blank cell, the text, a blank cell, then
    // blocks to the right edge. With "Hi" the text ends at pixel 30 and the blocks go on from 36
    // to 84. The blocks are seven rows high, so the line's last row stays light.
    Widget& title = Add(Set(WidgetType::Title));
    title.text = U"Hi";
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 0, 0, 84, 8), Picture(R"(
############......#...#...#.........################################################
############......#...#.............################################################
############......#...#..##.........################################################
############......#####...#.........################################################
############......#...#...#.........################################################
############......#...#...#.........################################################
############......#...#..###........################################################
....................................................................................
)"));
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 0, 0, 84, 8)));
}

struct TitleCase {
    int tick;
    const char32_t* shown;  // the eight characters in the title's room
};

// GoogleTest finds this overload by the argument's type and uses it to name the case in its
// messages; it has to stay in the namespace of TitleCase. Without it the parameter would be
// printed as raw bytes.
void PrintTo(const TitleCase& c, std::ostream* out) { *out << "tick " << c.tick; }

class LongTitle : public ClientScreen, public testing::WithParamInterface<TitleCase> {};

// Eight characters fit beside the blocks; a longer title pauses, steps along a character every two
// ticks, pauses at its end and steps back.
TEST_P(LongTitle, ScrollsThereAndBack) {
    // Eleven characters in a room of eight give the offsets 0 to 3. The expected frame is a title
    // of just the eight visible characters, which fits and so stands still; comparing with it
    // checks the blocks around the text as well.
    Widget& title = Add(Set(WidgetType::Title));
    title.text = U"ABCDEFGHIJK";
    Widget expected = Set(WidgetType::Title);
    expected.text = GetParam().shown;
    EXPECT_EQ(Shown(At(GetParam().tick)), Shown(Plain({expected})));
}

// The cases sit on both sides of the changes: offset 0 up to tick 7, 1 at tick 8, 2 at 10, 3 at 12
// and still at 21, then back to 2 at 22. The first step comes again at tick 36, so a round takes
// 28 ticks. The pause at the start of a later round is longer than the first one, as it includes
// the end of the way back.
INSTANTIATE_TEST_SUITE_P(Ticks, LongTitle,
                         testing::Values(TitleCase{0, U"ABCDEFGH"}, TitleCase{7, U"ABCDEFGH"},
                                         TitleCase{8, U"BCDEFGHI"}, TitleCase{10, U"CDEFGHIJ"},
                                         TitleCase{12, U"DEFGHIJK"},
                                         TitleCase{21, U"DEFGHIJK"}, TitleCase{22, U"CDEFGHIJ"},
                                         TitleCase{27, U"ABCDEFGH"}, TitleCase{35, U"ABCDEFGH"},
                                         TitleCase{36, U"BCDEFGHI"}),
                         [](const auto& info) { return "tick" + std::to_string(info.param.tick); });

// --- bars ---

struct BarCase {
    // Shared by the horizontal and the vertical bars: the length is in pixels for both, and the
    // picture covers the part of the display that the test using it cuts out.
    const char* name;
    int length;
    const char* picture;
};

void PrintTo(const BarCase& c, std::ostream* out) { *out << c.name; }

class HBar : public ClientScreen, public testing::WithParamInterface<BarCase> {};

// In pixels, 6 to a character, from the left edge of its cell, with a light row above and below.
TEST_P(HBar, DrawsItsLengthInPixels) {
    Widget& bar = Add(Set(WidgetType::HBar));
    bar.x = 2;
    bar.y = 2;
    bar.length = GetParam().length;
    // The bar starts at cell (2, 2), pixel (6, 8). The part is 20 pixels wide, two more than the
    // longest case of 18, so a bar drawn too long would show in the picture itself.
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 6, 8, 20, 8), Picture(GetParam().picture));
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 6, 8, 20, 8)));
}

// A length of zero or below draws nothing, not even the first column. Seven pixels reach one
// column into the second cell with no light column between the cells, unlike letters, which keep
// their sixth column light.
INSTANTIATE_TEST_SUITE_P(Lengths, HBar,
                         testing::Values(BarCase{"none", 0, R"(
....................
....................
....................
....................
....................
....................
....................
....................
)"},
                                         BarCase{"negative", -5, R"(
....................
....................
....................
....................
....................
....................
....................
....................
)"},
                                         BarCase{"one_pixel", 1, R"(
....................
#...................
#...................
#...................
#...................
#...................
#...................
....................
)"},
                                         BarCase{"one_character", 6, R"(
....................
######..............
######..............
######..............
######..............
######..............
######..............
....................
)"},
                                         BarCase{"seven_pixels", 7, R"(
....................
#######.............
#######.............
#######.............
#######.............
#######.............
#######.............
....................
)"},
                                         BarCase{"three_characters", 18, R"(
....................
##################..
##################..
##################..
##################..
##################..
##################..
....................
)"}),
                         [](const auto& info) { return std::string(info.param.name); });

class VBar : public ClientScreen, public testing::WithParamInterface<BarCase> {};

// In pixels, 8 to a line, up from the bottom edge of its cell, five columns wide.
TEST_P(VBar, GrowsUpFromItsCellsBottom) {
    // The cell (3, 3) starts at pixel column 12 and its bottom row is row 23. The part begins at
    // row 0 instead of at the cell's top, row 16, because longer bars grow into the lines above.
    Widget& bar = Add(Set(WidgetType::VBar));
    bar.x = 3;
    bar.y = 3;
    bar.length = GetParam().length;
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 12, 0, 6, 24), Picture(GetParam().picture));
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 12, 0, 6, 24)));
}

INSTANTIATE_TEST_SUITE_P(Lengths, VBar,
                         testing::Values(BarCase{"one_pixel", 1, R"(
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
#####.
)"},
                                         BarCase{"one_line", 8, R"(
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
......
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
)"},
                                         BarCase{"eleven_pixels", 11, R"(
......
......
......
......
......
......
......
......
......
......
......
......
......
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
)"},
                                         BarCase{"past_the_top", 40, R"(
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
#####.
)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A progress bar: width counts characters including the labels, promille is the filled share in
// thousandths, and begin and end are the labels, empty for none.
struct PBarCase {
    const char* name;
    int width;
    int promille;
    const char32_t* begin;
    const char32_t* end;
    const char* picture;
};

void PrintTo(const PBarCase& c, std::ostream* out) { *out << c.name; }

class PBar : public ClientScreen, public testing::WithParamInterface<PBarCase> {};

// A frame `width` characters wide, less its labels, filled from the left to promille / 1000 inside.
TEST_P(PBar, FillsItsFrameToPromille) {
    Widget& bar = Add(Set(WidgetType::PBar));
    bar.x = 2;
    bar.y = 2;
    // For this type the widget's length is a width in characters, whereas for HBar and VBar it is
    // a number of pixels. The begin label travels in text and the end label in endText.
    bar.length = GetParam().width;
    bar.promille = GetParam().promille;
    bar.text = GetParam().begin;
    bar.endText = GetParam().end;
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 6, 8, 36, 8), Picture(GetParam().picture));
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 6, 8, 36, 8)));
}

// Four characters are 24 pixels; the frame takes 23 and has 21 inside. Promille 500 gives 10.5,
// drawn as 11 columns, and 250 gives 5.25, drawn as 5. Values above 1000 fill the bar and no more.
// With labels, a width of 6 leaves four characters for the frame. A width of 3 would leave only
// one, so both labels are dropped and the frame takes all three, 17 pixels.
INSTANTIATE_TEST_SUITE_P(Fills, PBar,
                         testing::Values(PBarCase{"empty", 4, 0, U"", U"", R"(
....................................
#######################.............
#.....................#.............
#.....................#.............
#.....................#.............
#.....................#.............
#######################.............
....................................
)"},
                                         PBarCase{"half", 4, 500, U"", U"", R"(
....................................
#######################.............
############..........#.............
############..........#.............
############..........#.............
############..........#.............
#######################.............
....................................
)"},
                                         PBarCase{"full", 4, 1000, U"", U"", R"(
....................................
#######################.............
#######################.............
#######################.............
#######################.............
#######################.............
#######################.............
....................................
)"},
                                         PBarCase{"past_full", 4, 1700, U"", U"", R"(
....................................
#######################.............
#######################.............
#######################.............
#######################.............
#######################.............
#######################.............
....................................
)"},
                                         PBarCase{"labels", 6, 250, U"A", U"B", R"(
.###..........................####..
#...#.#######################.#...#.
#...#.######................#.#...#.
#...#.######................#.####..
#####.######................#.#...#.
#...#.######................#.#...#.
#...#.#######################.####..
....................................
)"},
                                         PBarCase{"labels_leave_too_little", 3, 1000, U"A", U"B", R"(
....................................
#################...................
#################...................
#################...................
#################...................
#################...................
#################...................
....................................
)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- icons ---

TEST_F(ClientScreen, IconDrawsItsPictureInItsCell) {
    Widget& icon = Add(Set(WidgetType::Icon));
    // Cell (5, 3) starts at pixel (4 * 6, 2 * 8) = (24, 16).
    icon.x = 5;
    icon.y = 3;
    icon.icon = Icon::HeartFilled;
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 24, 16, 6, 8), Picture(R"(
......
.#.#..
#####.
#####.
.###..
..#...
......
......
)"));
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 24, 16, 6, 8)));
}

TEST_F(ClientScreen, EveryIconIsAPictureOfItsOwnInsideItsCell) {
    std::vector<std::string> pictures;
    // The loop relies on the icons being numbered from 0 without gaps and on Record being the last
    // of them. An icon added after Record would go unchecked unless this bound is moved, and a gap
    // would be tested as if it were an icon.
    for (int k = 0; k <= static_cast<int>(Icon::Record); ++k) {
        Widget icon = Set(WidgetType::Icon);
        icon.x = 2;
        icon.y = 2;
        icon.icon = static_cast<Icon>(k);
        const FrameBytes frame = Plain({icon});
        pictures.push_back(ShownPart(frame, 6, 8, 6, 8));
        EXPECT_GT(DarkCount(pictures.back()), 0) << "icon " << k;
        EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(pictures.back())) << "icon " << k;
        // Compares with the earlier pictures only, which is enough for each pair to be compared
        // once.
        for (int j = 0; j < k; ++j) EXPECT_NE(pictures[j], pictures[k]) << "icons " << j << " and " << k;
    }
}

// --- big numbers ---

TEST_F(ClientScreen, BigDigitIsThreeCellsWideAndFourLinesHigh) {
    Widget& digit = Add(Set(WidgetType::Num));
    digit.x = 2;
    digit.digit = 8;
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 6, 0, 18, 32), Picture(R"(
..................
....##########....
...############...
....##########....
..#............#..
.###..........###.
.###..........###.
.###..........###.
.###..........###.
.###..........###.
.###..........###.
.###..........###.
.###..........###.
..#............#..
....##########....
...############...
....##########....
..#............#..
.###..........###.
.###..........###.
.###..........###.
.###..........###.
.###..........###.
.###..........###.
.###..........###.
.###..........###.
.###..........###.
..#............#..
....##########....
...############...
....##########....
..................
)"));
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 6, 0, 18, 32)));
}

// The value 10 stands for the colon, after the digits 0 to 9. It takes a single cell of 6 pixels,
// where a digit takes 18, but is as high as they are.
TEST_F(ClientScreen, BigColonIsOneCellWide) {
    Widget& colon = Add(Set(WidgetType::Num));
    colon.x = 5;
    colon.digit = 10;
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 24, 0, 6, 32), Picture(R"(
......
......
......
......
......
......
......
..##..
.####.
.####.
..##..
......
......
......
......
......
......
......
......
......
......
..##..
.####.
.####.
..##..
......
......
......
......
......
......
......
)"));
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 24, 0, 6, 32)));
}

// A clock's digits stand side by side: each keeps a light margin inside its own cells.
TEST_F(ClientScreen, EveryBigDigitIsItsOwnAndKeepsInsideItsCellsWithAMargin) {
    std::vector<std::string> pictures;
    for (int number = 0; number <= 10; ++number) {
        Widget digit = Set(WidgetType::Num);
        digit.x = 4;
        digit.digit = number;
        const FrameBytes frame = Plain({digit});
        const int width = number == 10 ? 6 : 18;
        pictures.push_back(ShownPart(frame, 18, 0, width, 32));
        // The part is one pixel smaller on each side than the digit's cells, which start at pixel
        // 18: a digit is checked over 16 by 30 pixels and the colon over 4 by 30. If all dark
        // pixels lie in there, the outermost ring is light and neighbouring digits cannot touch.
        EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(ShownPart(frame, 19, 1, width - 2, 30))) << number;
        EXPECT_GT(DarkCount(pictures.back()), 0) << number;
        for (int j = 0; j < number; ++j) EXPECT_NE(pictures[j], pictures[number]) << j << " and " << number;
    }
}

TEST_F(ClientScreen, NumbersOtherThanDigitsAndTheColonDrawNothing) {
    // -1 and 11 lie directly outside the accepted 0 to 10, so a bound that is off by one would
    // show.
    for (const int number : {-1, 11, 100}) {
        Widget digit = Set(WidgetType::Num);
        digit.x = 1;
        digit.digit = number;
        EXPECT_EQ(Shown(Plain({digit})), BlankDisplay) << number;
    }
}

// --- heartbeat ---

const std::string HeartFilled = Picture(R"(
......
.#.#..
#####.
#####.
.###..
..#...
......
......
)");
// Same outline as HeartFilled but hollow, so the three middle rows tell the two phases apart.
const std::string HeartOpen = Picture(R"(
......
.#.#..
#.#.#.
#...#.
.#.#..
..#...
......
......
)");

// The server's ticks from the first (1): filled for the first half of each second, open for the second.
TEST_F(ClientScreen, HeartbeatBeatsInTheTopRightCellOncePerSecond) {
    // Heartbeat::Open does not hold the heart open; it beats through both pictures like any
    // running heartbeat. Seventeen ticks cover two seconds of 8 ticks and the start of a third.
    screen().heartbeat = Heartbeat::Open;
    const std::vector<FrameBytes> frames = FramesOf(clients_, 17);
    for (int tick = 1; tick <= 17; ++tick) {
        const std::string cell = ShownPart(frames[tick - 1], 78, 0, 6, 8);
        // Ticks count from 1 and frames from 0, hence tick - 1. The heart is filled at ticks 1 to
        // 3, open at 4 to 7, filled at 8 to 11 and open at 12 to 15. The first filled phase has
        // only three ticks, because there is no tick 0.
        EXPECT_EQ(cell, tick % 8 < 4 ? HeartFilled : HeartOpen) << "tick " << tick;
        EXPECT_EQ(DarkCount(Shown(frames[tick - 1])), DarkCount(cell)) << "tick " << tick;
    }
}

TEST_F(ClientScreen, HeartbeatStandsOverWhatLiesInItsCell) {
    screen().heartbeat = Heartbeat::On;
    // From column 12 the Z falls into column 14, the heart's cell. The cell must equal the plain
    // heart, so no pixel of the Z may show through, while X and Y beside it stay as they would be
    // without the heart.
    Add(Text(12, 1, U"XYZ"));
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 78, 0, 6, 8), HeartFilled);
    EXPECT_EQ(ShownPart(frame, 66, 0, 12, 8), ShownPart(Plain({Text(12, 1, U"XY")}), 66, 0, 12, 8));
}

TEST_F(ClientScreen, HeartbeatOffLeavesTheCellToTheScreen) {
    screen().heartbeat = Heartbeat::Off;
    Add(Text(14, 1, U"X"));
    // Eight ticks are a whole beat, so a heart that appeared in either phase would be caught.
    for (const FrameBytes& frame : FramesOf(clients_, 8)) EXPECT_EQ(Shown(frame), Shown(Plain({Text(14, 1, U"X")})));
}

// --- scrollers ---

struct ScrollerCase {
    const char* name;
    char direction;
    // A positive speed n moves once every n ticks, a negative one -n moves n times a tick, and 0
    // stands still.
    int speed;
    int right;   // the box from (1, 1) to (right, bottom)
    int bottom;
    const char32_t* text;
    int tick;
    std::vector<std::u32string> shown;  // the box's lines
};

void PrintTo(const ScrollerCase& c, std::ostream* out) { *out << c.name; }

class Scroller : public ClientScreen, public testing::WithParamInterface<ScrollerCase> {};

TEST_P(Scroller, ShowsItsTextMovedByItsSpeed) {
    const ScrollerCase& c = GetParam();
    Widget& scroller = Add(Set(WidgetType::Scroller));
    scroller.left = 1;
    scroller.top = 1;
    scroller.right = c.right;
    scroller.bottom = c.bottom;
    scroller.direction = c.direction;
    scroller.speed = c.speed;
    scroller.text = c.text;
    std::vector<Widget> lines;
    for (std::size_t k = 0; k < c.shown.size(); ++k) {
        // The expected screen has one plain, unmoving string for each line of the box. Spaces in
        // the shown text draw nothing, so the marquee's gap can be written as spaces.
        lines.push_back(Text(1, 1 + static_cast<int>(k), c.shown[k], "l" + std::to_string(k)));
    }
    EXPECT_EQ(Shown(At(c.tick)), Shown(Plain(lines)));
}

// Sideways the moves run through the offsets 0 1 2 3 3 2 1 0 and start over, so both ends are held
// for one more move. At speed 3, tick 15 is move 5, offset 2; at speed -2, tick 3 is move 6,
// offset 1. The marquee's round is 6 characters and a gap of 2, so move 8 looks like move 0.
// Vertically, 14 characters at width 4 make four lines, and two shown lines leave the offsets 0 1
// 2 2 1 0. Text that fits does not move.
INSTANTIATE_TEST_SUITE_P(
    Moves, Scroller,
    testing::Values(
        // sideways there and back, a move a tick: five of eight characters, offsets 0 to 3
        ScrollerCase{"h_first", 'h', 1, 5, 1, U"ABCDEFGH", 0, {U"ABCDE"}},
        ScrollerCase{"h_one_move", 'h', 1, 5, 1, U"ABCDEFGH", 1, {U"BCDEF"}},
        ScrollerCase{"h_at_the_end", 'h', 1, 5, 1, U"ABCDEFGH", 3, {U"DEFGH"}},
        ScrollerCase{"h_end_held", 'h', 1, 5, 1, U"ABCDEFGH", 4, {U"DEFGH"}},
        ScrollerCase{"h_back", 'h', 1, 5, 1, U"ABCDEFGH", 5, {U"CDEFG"}},
        ScrollerCase{"h_start_held", 'h', 1, 5, 1, U"ABCDEFGH", 8, {U"ABCDE"}},
        ScrollerCase{"h_again", 'h', 1, 5, 1, U"ABCDEFGH", 9, {U"BCDEF"}},
        // speed 3: a move every third tick
        ScrollerCase{"h_slow_before", 'h', 3, 5, 1, U"ABCDEFGH", 2, {U"ABCDE"}},
        ScrollerCase{"h_slow_moved", 'h', 3, 5, 1, U"ABCDEFGH", 3, {U"BCDEF"}},
        ScrollerCase{"h_slow_back", 'h', 3, 5, 1, U"ABCDEFGH", 15, {U"CDEFG"}},
        // speed -2: two moves a tick
        ScrollerCase{"h_fast_1", 'h', -2, 5, 1, U"ABCDEFGH", 1, {U"CDEFG"}},
        ScrollerCase{"h_fast_2", 'h', -2, 5, 1, U"ABCDEFGH", 2, {U"DEFGH"}},
        ScrollerCase{"h_fast_3", 'h', -2, 5, 1, U"ABCDEFGH", 3, {U"BCDEF"}},
        ScrollerCase{"h_still", 'h', 0, 5, 1, U"ABCDEFGH", 20, {U"ABCDE"}},
        ScrollerCase{"h_fits", 'h', 1, 5, 1, U"ABC", 5, {U"ABC"}},
        // marquee: round and round with a gap of half the box
        ScrollerCase{"m_first", 'm', 1, 4, 1, U"ABCDEF", 0, {U"ABCD"}},
        ScrollerCase{"m_end", 'm', 1, 4, 1, U"ABCDEF", 3, {U"DEF "}},
        ScrollerCase{"m_gap", 'm', 1, 4, 1, U"ABCDEF", 5, {U"F  A"}},
        ScrollerCase{"m_again", 'm', 1, 4, 1, U"ABCDEF", 7, {U" ABC"}},
        ScrollerCase{"m_round", 'm', 1, 4, 1, U"ABCDEF", 8, {U"ABCD"}},
        ScrollerCase{"m_slow", 'm', 2, 4, 1, U"ABCDEF", 5, {U"CDEF"}},
        ScrollerCase{"m_fits", 'm', 1, 4, 1, U"ABCD", 3, {U"ABCD"}},
        // vertically: lines of the box's width, two shown, there and back
        ScrollerCase{"v_first", 'v', 1, 4, 2, U"AAAABBBBCCCCDD", 0, {U"AAAA", U"BBBB"}},
        ScrollerCase{"v_one_move", 'v', 1, 4, 2, U"AAAABBBBCCCCDD", 1, {U"BBBB", U"CCCC"}},
        ScrollerCase{"v_last_line", 'v', 1, 4, 2, U"AAAABBBBCCCCDD", 2, {U"CCCC", U"DD"}},
        ScrollerCase{"v_held", 'v', 1, 4, 2, U"AAAABBBBCCCCDD", 3, {U"CCCC", U"DD"}},
        ScrollerCase{"v_back", 'v', 1, 4, 2, U"AAAABBBBCCCCDD", 4, {U"BBBB", U"CCCC"}},
        ScrollerCase{"v_top_again", 'v', 1, 4, 2, U"AAAABBBBCCCCDD", 6, {U"AAAA", U"BBBB"}},
        ScrollerCase{"v_fits", 'v', 1, 4, 2, U"AAAABB", 9, {U"AAAA", U"BB"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientScreen, ScrollerStaysInItsBox) {
    Widget& scroller = Add(Set(WidgetType::Scroller));
    scroller.left = 3;
    scroller.top = 2;
    scroller.right = 6;
    scroller.bottom = 2;
    scroller.direction = 'h';
    scroller.text = U"ABCDEFGH";
    // The box is four cells wide from column 3. The speed is left at its default, a move a tick,
    // so tick 2 shows the text from C. Comparing whole displays shows that A and B do not slide
    // out to the left of the box, nor G and H to its right.
    EXPECT_EQ(Shown(At(2)), Shown(Plain({Text(3, 2, U"CDEF")})));
}

// --- frames ---

// A frame over the cells (2, 2) to (6, 4) whose content is 6 lines: it moves a line every 2 ticks
// and starts again from its first after the last has come up.
class FrameWidget : public ClientScreen {
protected:
    FrameWidget() {
        // This reference is used only until the first Add below, which may move the widgets. The
        // frame has to stay the first widget, since the tests reach it as widgets[0].
        Widget& frame = Add(Set(WidgetType::Frame, "f"));
        frame.left = 2;
        frame.top = 2;
        frame.right = 6;
        frame.bottom = 4;
        // The visible area is 5 columns by 3 lines, so the content fits in width and is three
        // lines too high, which leaves the offsets 0 to 3.
        frame.frameWidth = 5;
        frame.frameHeight = 6;
        frame.direction = 'v';
        frame.speed = 2;
        for (int line = 1; line <= 6; ++line) {
            Widget text = Text(1, line, U"L" + std::u32string(1, U'0' + line) + U"wxyz", "t" + std::to_string(line));
            text.frame = "f";
            Add(text);
        }
        Add(Text(1, 6, U"outside"));
    }

    // What the frame shows with its lines from `first` on: each cut at the frame's right edge.
    static FrameBytes Expected(int first) {
        std::vector<Widget> widgets{Text(1, 6, U"outside", "o")};
        for (int k = 0; k < 3; ++k) {
            const std::u32string cut = U"L" + std::u32string(1, U'0' + first + k) + U"wxy";
            widgets.push_back(Text(2, 2 + k, cut, "e" + std::to_string(k)));
        }
        return Plain(widgets);
    }
};

TEST_F(FrameWidget, ShowsItsContentInItsAreaScrollingUpAndStartingAgain) {
    EXPECT_EQ(Shown(At(0)), Shown(Expected(1)));
    EXPECT_EQ(Shown(At(1)), Shown(Expected(1)));
    EXPECT_EQ(Shown(At(2)), Shown(Expected(2)));
    EXPECT_EQ(Shown(At(6)), Shown(Expected(4)));
    EXPECT_EQ(Shown(At(7)), Shown(Expected(4)));
    EXPECT_EQ(Shown(At(8)), Shown(Expected(1)));
}

TEST_F(FrameWidget, KeepsStillWhenItsContentFits) {
    screen().widgets[0].frameHeight = 3;
    EXPECT_EQ(Shown(At(6)), Shown(Expected(1)));
}

TEST_F(FrameWidget, CutsWidgetsAtItsEdges) {
    Widget bar = Set(WidgetType::HBar, "bar");
    bar.x = 1;
    bar.y = 1;
    bar.length = 84;
    bar.frame = "f";
    // Keeps only the frame and puts the bar into it. The braces hold copies of both widgets before
    // the vector drops its old ones, so reading widgets[0] here is in order.
    screen().widgets = {screen().widgets[0], bar};
    EXPECT_EQ(Shown(At(0)), Shown(Plain({[] {
                  Widget expected = Set(WidgetType::HBar);
                  expected.x = 2;
                  expected.y = 2;
                  // The bar starts at the frame's first column and is cut at its right edge: 5
                  // columns of 6 pixels are 30 of its 84.
                  expected.length = 30;
                  return expected;
              }()})));
}

// With their frame's name unknown, the six lines vanish altogether; they are not drawn at their
// own places on the display instead. The frame itself is still there but empty, and draws nothing.
TEST_F(FrameWidget, WidgetsOfAFrameNotThereAreNotDrawn) {
    for (Widget& widget : screen().widgets) {
        if (widget.frame == "f") widget.frame = "elsewhere";
    }
    EXPECT_EQ(Shown(At(0)), Shown(Plain({Text(1, 6, U"outside")})));
}

// --- the display's edges ---

struct EdgeCase {
    const char* name;
    Widget widget;
    // An exact count, not a limit. It is checked against the whole display and against the
    // rectangle, so the case fails both when pixels are missing and when some land elsewhere.
    int dark;  // the pixels it leaves dark, all inside these:
    int left, top, width, height;
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

Widget Placed(Widget widget, int x, int y, int length = 0) {
    widget.x = x;
    widget.y = y;
    widget.length = length;
    return widget;
}

Widget Digit(int x, int digit) {
    Widget widget = Set(WidgetType::Num);
    widget.x = x;
    widget.digit = digit;
    return widget;
}

Widget IconAt(int x, int y) {
    Widget widget = Placed(Set(WidgetType::Icon), x, y);
    // The filled block darkens 6 by 7 pixels of its cell, so even a sliver of an icon reaching the
    // display from outside would be counted.
    widget.icon = Icon::BlockFilled;
    return widget;
}

class DisplayEdge : public ClientScreen, public testing::WithParamInterface<EdgeCase> {};

// Nothing wraps into the next line or round to the other side: what lies past an edge is left out.
TEST_P(DisplayEdge, LeavesOutWhatLiesBeyond) {
    const EdgeCase& c = GetParam();
    const FrameBytes frame = Plain({c.widget});
    EXPECT_EQ(DarkCount(Shown(frame)), c.dark);
    EXPECT_EQ(DarkCount(ShownPart(frame, c.left, c.top, c.width, c.height)), c.dark);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, DisplayEdge,
    testing::Values(EdgeCase{"string_in_the_last_cell", Text(14, 6, U"\u00DF\u00DF\u00DF"), 15, 78, 40, 6, 8},
                    EdgeCase{"hbar_past_the_right", Placed(Set(WidgetType::HBar), 13, 1, 500), 12 * 6, 72, 0, 12, 8},
                    EdgeCase{"vbar_past_the_top", Placed(Set(WidgetType::VBar), 1, 2, 400), 5 * 16, 0, 0, 5, 16},
                    // its frame's top and bottom rows and its left side; the right side lies off the display
                    EdgeCase{"pbar_past_the_right", Placed(Set(WidgetType::PBar), 12, 3, 10), 2 * 18 + 4, 66, 16, 18,
                             8},
                    EdgeCase{"icon_right_of_the_display", IconAt(15, 1), 0, 0, 0, 84, 48},
                    EdgeCase{"icon_below_the_display", IconAt(1, 7), 0, 0, 0, 84, 48},
                    EdgeCase{"icon_in_the_last_cell", IconAt(14, 6), 42, 78, 40, 6, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientScreen, BigDigitPastTheRightEdgeShowsWhatFits) {
    const FrameBytes frame = Plain({Digit(13, 8)});
    // At column 13 two of the digit's three cells fit, so the expected picture is the left 12 of
    // its 18 pixels, taken from the same digit where it has room.
    const std::string left = ShownPart(Plain({Digit(1, 8)}), 0, 0, 12, 32);
    EXPECT_EQ(ShownPart(frame, 72, 0, 12, 32), left);
    EXPECT_EQ(DarkCount(Shown(frame)), DarkCount(left));
}

// --- cursor ---

TEST_F(ClientScreen, BlockCursorTurnsItsCellOverHalfOfEachSecond) {
    Add(Text(3, 2, U"A"));
    screen().cursor = Cursor::Block;
    screen().cursorX = 3;
    screen().cursorY = 2;
    const std::string letter = ShownPart(Plain({Text(3, 2, U"A")}), 12, 8, 6, 8);
    std::string inverted = letter;
    // Only the two pixel signs are swapped; the line ends stay as they are, or the strings could
    // not match. The sixth column and the bottom row, light under a letter, turn dark too.
    for (char& c : inverted) c = c == '#' ? '.' : c == '.' ? '#' : c;
    const std::vector<FrameBytes> frames = FramesOf(clients_, 9);
    for (int tick = 0; tick < 9; ++tick) {
        // Here ticks count from 0: the cell is turned over at 0 to 3, plain at 4 to 7 and turned
        // over again at 8. The ninth frame shows that the blinking starts again.
        EXPECT_EQ(ShownPart(frames[tick], 12, 8, 6, 8), tick % 8 < 4 ? inverted : letter) << "tick " << tick;
    }
}

TEST_F(ClientScreen, UnderlineCursorDarkensItsCellsBottomRow) {
    screen().cursor = Cursor::Under;
    screen().cursorX = 14;
    screen().cursorY = 6;
    const FrameBytes frame = At(0);
    EXPECT_EQ(ShownPart(frame, 78, 40, 6, 8), Picture(R"(
......
......
......
......
......
......
......
#####.
)"));
    // The line is five pixels wide, as a letter is, and leaves the cell's sixth column light. Tick
    // 4 begins the other half of the second, when the cursor is gone and the display is blank.
    EXPECT_EQ(DarkCount(Shown(frame)), 5);
    EXPECT_EQ(Shown(At(4)), BlankDisplay);
}

// --- a screen taller than the display ---

TEST_F(ClientScreen, TallScreenScrollsThroughItsLines) {
    screen().height = 8;
    // The duration is shared out over the screen's 8 lines, not over the positions it scrolls
    // through: 16 / 8 = 2 ticks.
    screen().durationTicks = 16;  // two ticks a line
    for (int line = 1; line <= 8; ++line) {
        Add(Text(1, line, std::u32string(1, U'0' + line), "l" + std::to_string(line)));
    }
    // Expected display with line `first` on top, its lines drawn as plain strings on a screen that
    // does not scroll. A single digit stands for a line, so first + k has to stay below 10.
    auto linesFrom = [](int first) {
        std::vector<Widget> widgets;
        for (int k = 0; k < DisplayLines; ++k) {
            widgets.push_back(Text(1, 1 + k, std::u32string(1, U'0' + first + k), "e" + std::to_string(k)));
        }
        return Plain(widgets);
    };
    EXPECT_EQ(Shown(At(0)), Shown(linesFrom(1)));
    EXPECT_EQ(Shown(At(2)), Shown(linesFrom(2)));
    EXPECT_EQ(Shown(At(5)), Shown(linesFrom(3)));
    EXPECT_EQ(Shown(At(6)), Shown(linesFrom(1)));
}

}  // namespace
