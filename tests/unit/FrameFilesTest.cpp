// lcdtool export's files: the exact text and bytes of each for a known frame, the C names it takes and
// derives, and the round trip that matters to a maker: a picture's result written in each format and
// read back through lcdtool picture's path ("Bild laden" and the conversion) gives the same 504 frame
// bytes.

#include <gtest/gtest.h>

#include <string>

#include "BitmapFiles.h"
#include "TempDirFixture.h"
#include "lcdtool/FrameFiles.h"
#include "lcdtool/PictureResult.h"
#include "picture/ResultFrame.h"

namespace {

// A checker pattern in the first bank (rows 0 to 7), white below: frame bytes 0x55, 0xAA, ... then 0.
ResultPixels CheckerInFirstBank() {
    ResultPixels image = WhiteResultImage();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < ResultWidth; ++x) {
            if ((x + y) % 2 == 0) image[y * ResultWidth + x] = ColourBlack;
        }
    }
    return image;
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

const std::string ZeroLine = "    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,\n";
const std::string LastZeroLine = "    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00\n";

TEST(FrameFiles, CArrayIsTheFrameInTheControllersOrder) {
    const std::string checkerLine = "    0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA,\n";
    const std::string expected =
        "/* logo: an 84 x 48 picture for the PCD8544 controller, its 504 RAM bytes in the\n"
        "   order the controller takes them: 6 banks of 8 rows from the top, 84 columns each from the\n"
        "   left, one byte a column of a bank, bit 0 the top row of the bank, a set bit dark. */\n"
        "const unsigned char logo[504] = {\n" +
        Repeated(checkerLine, 7) + Repeated(ZeroLine, 34) + LastZeroLine + "};\n";
    EXPECT_EQ(lcdtool::CArrayText(CheckerInFirstBank(), "logo"), expected);
}

TEST(FrameFiles, XbmRowsAreLeastSignificantBitFirst) {
    // Row 0 has its even pixels black (bits 0, 2, 4, 6), row 1 its odd ones; the 11th byte of a row
    // holds pixels 80 to 83 only. Each row is 11 bytes, so rows run across the lines of 12.
    const std::string row0 = "0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x05";
    const std::string row1 = "0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x0A";
    const std::string text = lcdtool::XbmText(CheckerInFirstBank(), "logo");
    const std::string head = "#define logo_width 84\n#define logo_height 48\nstatic unsigned char logo_bits[] = {\n";
    ASSERT_TRUE(text.starts_with(head)) << text;
    const std::string lines =
        "    0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x05, 0xAA,\n"
        "    0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x0A, 0x55, 0x55,\n";
    EXPECT_EQ(text.substr(head.size(), lines.size()), lines);
    std::string bytes;
    for (int y = 0; y < 48; ++y) {
        bytes += y >= 8 ? Repeated("0x00, ", 11) : (y % 2 == 0 ? row0 : row1) + ", ";
    }
    std::string numbers;  // the text's numbers alone, in order, each followed by ", "
    for (std::size_t i = text.find("0x"); i != std::string::npos; i = text.find("0x", i + 4)) {
        numbers += text.substr(i, 4) + ", ";
    }
    EXPECT_EQ(numbers, bytes);
    EXPECT_TRUE(text.ends_with(" 0x00\n};\n"));
}

TEST(FrameFiles, PbmRowsAreMostSignificantBitFirst) {
    std::string expected = "P4\n84 48\n";
    for (int y = 0; y < 48; ++y) {
        const char left = y >= 8 ? '\x00' : y % 2 == 0 ? '\xAA' : '\x55';
        const char last = y >= 8 ? '\x00' : y % 2 == 0 ? '\xA0' : '\x50';
        expected += std::string(10, left) + last;
    }
    EXPECT_EQ(lcdtool::PbmBytes(CheckerInFirstBank()), expected);
}

TEST(FrameFiles, NamesMustBeCIdentifiers) {
    for (const char* good : {"logo", "_logo", "Logo_2", "x", "int_"}) EXPECT_TRUE(lcdtool::IsCIdentifier(good)) << good;
    for (const char* bad : {"", "2logo", "my-logo", "my logo", "int", "static", "lögo"}) {
        EXPECT_FALSE(lcdtool::IsCIdentifier(bad)) << bad;
    }
}

TEST(FrameFiles, NamesDerivedFromTheFileAreIdentifiers) {
    const std::pair<const char*, const char*> cases[] = {
        {"logo.png", "logo"},           {"/home/me/pics/my-logo.v2.bmp", "my_logo_v2"},
        {"3d.png", "_3d"},              {"folder.d/int.png", "int_"},
        {".png", "_png"},               {"grün.jpg", "gr__n"},
        {"noextension", "noextension"}, {"", "picture"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(lcdtool::IdentifierFor(path), name) << path;
        EXPECT_TRUE(lcdtool::IsCIdentifier(lcdtool::IdentifierFor(path))) << path;
    }
}

class FrameFilesRoundTrip : public testing_support::TempDirFixture {
protected:
    // The result of a gray gradient with a few solid marks, dithered so that its frame has no regular
    // pattern that a wrong bit order or row padding could keep.
    ResultPixels Source() {
        const std::string bmp = (dir / "source.bmp").string();
        testing_support::WriteFile(bmp, testing_support::Bitmap24(131, 77, [](int x, int y) -> std::uint32_t {
            if (x < 6 && y < 9) return 0x000000;
            if (x > 120 && y > 60) return 0xFFFFFF;
            const std::uint32_t gray = static_cast<std::uint32_t>((x * 255 / 130 + y * 3) % 256);
            return gray | gray << 8 | gray << 16;
        }));
        lcdtool::PictureOptions options;
        options.dithering = Dithering::FloydSteinberg;
        return lcdtool::PictureResult(bmp, options);
    }

    // `bytes` written as `name` in the fixture's directory, read back as lcdtool picture reads it.
    LcdFrame ReadBack(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        testing_support::WriteFile(path, bytes);
        return ResultFrame(lcdtool::PictureResult(path, {}));
    }
};

TEST_F(FrameFilesRoundTrip, EveryFormatGivesBackTheSameFrame) {
    const ResultPixels source = Source();
    const LcdFrame frame = ResultFrame(source);
    ASSERT_NE(frame, ResultFrame(WhiteResultImage()));
    EXPECT_EQ(ReadBack("frame.c", lcdtool::CArrayText(source, "frame")), frame);
    EXPECT_EQ(ReadBack("frame.H", lcdtool::CArrayText(source, "frame")), frame);
    EXPECT_EQ(ReadBack("frame.xbm", lcdtool::XbmText(source, "frame")), frame);
    EXPECT_EQ(ReadBack("frame.pbm", lcdtool::PbmBytes(source)), frame);
    const std::string png = (dir / "frame.png").string();
    ASSERT_TRUE(lcdtool::WriteResultPng(source, png));
    EXPECT_EQ(ResultFrame(lcdtool::PictureResult(png, {})), frame);
}

TEST_F(FrameFilesRoundTrip, TheGoldenFrameReadsBackToo) {
    const ResultPixels checker = CheckerInFirstBank();
    EXPECT_EQ(ReadBack("checker.h", lcdtool::CArrayText(checker, "checker")), ResultFrame(checker));
    EXPECT_EQ(ReadBack("checker.xbm", lcdtool::XbmText(checker, "checker")), ResultFrame(checker));
    EXPECT_EQ(ReadBack("checker.pbm", lcdtool::PbmBytes(checker)), ResultFrame(checker));
}

}  // namespace
