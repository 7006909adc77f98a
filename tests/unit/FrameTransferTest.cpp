// Sending the result image: the frame byte layout, and the whole port sequence read back by the
// emulator pixel for pixel.

#include <gtest/gtest.h>

#include <string>

#include "ProbePort.h"
#include "WireBytes.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "picture/FrameTransfer.h"

using testing_support::ProbePort;
using testing_support::WireBytes;

namespace {

// One dark pixel of the 84 x 48 result image: x counts from the left, y from the top, both from 0.
struct PixelCase {
    int x;
    int y;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << '(' << c.x << ", " << c.y << ')'; }

class OneBlackPixel : public testing::TestWithParam<PixelCase> {};

// Bit k of byte (bank b, column x) is pixel (x, 8b + k); no other byte gets a bit.
TEST_P(OneBlackPixel, SetsOneBitOfOneByte) {
    const auto [px, py] = GetParam();
    ResultPixels image = WhiteResultImage();
    image[py * ResultWidth + px] = ColourBlack;
    for (int bank = 0; bank < LcdBanks; ++bank) {
        for (int column = 0; column < LcdColumns; ++column) {
            // Integer division picks the bank and the remainder the bit: pixel (40, 23) belongs to
            // bank 2, bit 7, so only byte (2, 40) is expected to be 0x80 and the other 503 are 0.
            const int expected = bank == py / 8 && column == px ? 1 << (py % 8) : 0;
            ASSERT_EQ(FrameByte(image, bank, column), expected) << "bank " << bank << " column " << column;
        }
    }
}

// Three corners, and both sides of a bank boundary: row 7 is bit 7 of bank 0, row 8 is bit 0 of
// bank 1.
INSTANTIATE_TEST_SUITE_P(Pixels, OneBlackPixel,
                         testing::Values(PixelCase{0, 0}, PixelCase{83, 0}, PixelCase{0, 7}, PixelCase{0, 8},
                                         PixelCase{40, 23}, PixelCase{83, 47}, PixelCase{1, 40}),
                         [](const auto& info) {
                             return "x" + std::to_string(info.param.x) + "y" + std::to_string(info.param.y);
                         });

TEST(FrameByte, OnlyExactBlackIsDark) {
    ResultPixels image;
    image.fill(ColourBlack);
    const ColourValue nearlyBlack[] = {0x000001, 0x000100, 0x010000, 0x808080, ColourWhite};
    // Rows 0 to 4 of column 0 lose their black while rows 5 to 7 keep it, which leaves bits 5, 6
    // and 7: 0xE0. Column 1 is untouched and gives 0xFF.
    for (int k = 0; k < 5; ++k) image[k * ResultWidth] = nearlyBlack[k];
    EXPECT_EQ(FrameByte(image, 0, 0), 0xE0);
    EXPECT_EQ(FrameByte(image, 0, 1), 0xFF);
}

// An image with no symmetry, so a mirrored, shifted or transposed frame shows.
ResultPixels Pattern() {
    ResultPixels image = WhiteResultImage();
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) {
            // The last term is a staircase rising from the bottom left: row 47 at x = 0, row 27 at
            // x = 83.
            const bool dark = (x * 7 + y * 3) % 11 < 4 || (x < 20 && y < 5) || x == 83 || y == 47 - x / 4;
            if (dark) image[y * ResultWidth + x] = ColourBlack;
        }
    }
    return image;
}

std::string ScreenOf(const ResultPixels& image) {
    std::string screen;
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) screen += image[y * ResultWidth + x] == ColourBlack ? '#' : '.';
        screen += '\n';
    }
    return screen;
}

TEST(LcdSendFrame, ClearsThenSendsBankByBankAndShowsThePicture) {
    ProbePort port;
    PortImage = 0x00;
    PortOut(PortImage);
    LcdInit();
    // Five data bytes also move the display's address off the origin, so a frame sent without
    // setting the address first would land shifted.
    for (int i = 0; i < 5; ++i) LcdData(0xA5);  // old contents somewhere mid-display
    port.ClearBytes();
    // The expected side goes through the same start-up and five bytes before its record is
    // emptied, so both records begin at the same point.
    WireBytes wire = WireBytes().StartUp().Data(std::vector<std::uint8_t>(5, 0xA5)).ClearBytes();

    const ResultPixels image = Pattern();
    LcdSendFrame(image);
    EXPECT_EQ(port.Bytes(), wire.Frame(ScreenOf(image)).Bytes());

    EXPECT_EQ(testing_support::Screen(port.Display()), ScreenOf(image));
    // 6 banks of 84 columns are 504 bytes, exactly the display's RAM, so the address wraps round
    // to the origin.
    EXPECT_EQ(port.Display().X(), 0);
    EXPECT_EQ(port.Display().Y(), 0);
    EXPECT_EQ(port.Display().ProtocolViolations(), 0);
}

}  // namespace
