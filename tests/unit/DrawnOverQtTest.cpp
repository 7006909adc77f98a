// The preview drawn over its background without a painter, against Qt's painter, which draws the
// preview box: equal for every opacity, every colour byte and every background byte.

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "preview/DrawnOver.h"

namespace {

// Column: the opacity; row: the colour, each channel its own function of it, so that red meets every
// pair of colour and background byte over the 256 backgrounds, and green and blue other pairs.
QImage EveryOpacityAndColour() {
    QImage picture(256, 256, QImage::Format_ARGB32);
    for (int c = 0; c < 256; ++c) {
        for (int a = 0; a < 256; ++a) picture.setPixel(a, c, qRgba(c, 255 - c, c ^ 0x5A, a));
    }
    return picture;
}

TEST(DrawnOverTest, EqualsQtsPainterForEveryByte) {
    const QImage picture = EveryOpacityAndColour();
    for (int b = 0; b < 256; ++b) {
        const QRgb background = qRgb(b, 255 - b, (b * 7) & 0xFF);
        QImage painted(picture.size(), QImage::Format_RGB32);
        painted.fill(background);
        QPainter(&painted).drawImage(0, 0, picture);
        const ColourValue under = ColourOf(qRed(background), qGreen(background), qBlue(background));
        for (int c = 0; c < 256; ++c) {
            for (int a = 0; a < 256; ++a) {
                const QRgb source = picture.pixel(a, c);
                const ColourValue drawn = preview::DrawnOver(
                    ColourOf(qRed(source), qGreen(source), qBlue(source)), static_cast<std::uint8_t>(a), under);
                const QRgb expected = painted.pixel(a, c);
                ASSERT_EQ(drawn, ColourOf(qRed(expected), qGreen(expected), qBlue(expected)))
                    << "opacity " << a << ", colour row " << c << ", background " << b;
            }
        }
    }
}

TEST(DrawnOverTest, APictureWithoutOpacityCoversAndNoneShowsTheBackground) {
    decoders::StretchedPicture picture{{0x123456, 0xABCDEF}, {}};
    std::vector<ColourValue> pixels(2);
    preview::DrawPictureOver(picture, 0x777777, pixels);
    EXPECT_EQ(pixels, picture.colours);
    preview::DrawPictureOver({}, 0x777777, pixels);
    EXPECT_EQ(pixels, (std::vector<ColourValue>{0x777777, 0x777777}));
    picture.opacity = {255};  // one opacity for two pixels
    EXPECT_THROW(preview::DrawPictureOver(picture, 0, pixels), std::logic_error);
}

}  // namespace
