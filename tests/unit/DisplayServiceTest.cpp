// The display server's service on an emulated display: a client's string reaches the display at the
// next tick, its owner is told with listen, a tick without a change writes nothing, and the backlight
// line follows the screen's setting when LCD_BACKLIGHT names one and is never written when none does.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ProbePort.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "server/service/DisplayService.h"

namespace {

class Lines final : public server::Outbox {
public:
    void Send(std::uint64_t client, const std::string& line) override { sent[client].push_back(line); }
    void Close(std::uint64_t client) override { closed.push_back(client); }
    std::map<std::uint64_t, std::vector<std::string>> sent;
    std::vector<std::uint64_t> closed;
};

class DisplayServiceTest : public ::testing::Test {
protected:
    void Start(std::uint8_t backlight) {
        LcdLinesLow();
        LcdInit();
        port_.ClearBytes();
        service_ = std::make_unique<server::DisplayService>(backlight);
        service_->Connected(1, out_);
    }
    void Say(const std::string& line) { service_->Received(1, {line, false}, out_); }
    // What the display shows in a row of pixels, '#' dark.
    std::string Row(int y) const {
        std::string row;
        for (int x = 0; x < LcdColumns; ++x) row += port_.Display().PixelDark(x, y) ? '#' : '.';
        return row;
    }
    // The backlight's bit in each write of the last tick.
    std::vector<bool> BacklightWrites(std::uint8_t line) const {
        std::vector<bool> writes;
        for (std::uint8_t byte : port_.Bytes()) writes.push_back((byte & line) != 0);
        return writes;
    }

    testing_support::ProbePort port_;
    Lines out_;
    std::unique_ptr<server::DisplayService> service_;
};

TEST_F(DisplayServiceTest, AStringShowsAtTheNextTickAndItsOwnerIsToldAnUnchangedTickWritesNothing) {
    Start(0);
    for (const char* line : {"hello", "screen_add s", "screen_set s -heartbeat off", "widget_add s w string",
                             "widget_set s w 1 1 {I}"}) {
        Say(line);
    }
    service_->Tick(out_);
    EXPECT_EQ(out_.sent[1].back(), "listen s");
    // "I" in the top-left cell: its stem in the cell's middle column.
    EXPECT_EQ(Row(1).substr(0, 6), "..#...");
    port_.ClearBytes();
    service_->Tick(out_);
    EXPECT_TRUE(port_.Bytes().empty());
}

TEST_F(DisplayServiceTest, TheBacklightLineFollowsTheScreenAndIsNeverWrittenWithoutOne) {
    constexpr std::uint8_t D6 = 0x40;
    Start(D6);
    for (const char* line : {"hello", "screen_add s", "screen_set s -heartbeat off -backlight off"}) Say(line);
    service_->Tick(out_);
    ASSERT_FALSE(port_.Bytes().empty());
    EXPECT_FALSE(BacklightWrites(D6).back()) << "the line is not low after backlight off";
    EXPECT_EQ(PortImage & D6, 0);
    Say("screen_set s -backlight on");
    port_.ClearBytes();
    service_->Tick(out_);
    EXPECT_EQ(port_.Bytes(), std::vector<std::uint8_t>{static_cast<std::uint8_t>(PortImage)});
    EXPECT_NE(PortImage & D6, 0);

    // Without a line for it nothing but the frame's bytes is written, and no write touches bits 5 to 7.
    Start(0);
    for (const char* line : {"hello", "screen_add s", "screen_set s -heartbeat off -backlight off"}) Say(line);
    service_->Tick(out_);
    EXPECT_TRUE(std::ranges::all_of(port_.Bytes(), [](std::uint8_t byte) { return (byte & 0xE0) == 0xE0; }));
}

}  // namespace
