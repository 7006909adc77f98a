/*
 * Reduces the preview to display size by averaging gray values over 2 x 2 blocks. One route
 * compares each mean with the threshold at once, the other stores the means for dithering; both
 * get them from MeanOfBlock, so they decide on the same numbers.
 */
#include "picture/Monochrome.h"

namespace {

// The four gray values of the block behind result pixel (x, y), added and shifted right by 2.
int MeanOfBlock(const PreviewPixels& preview, int x, int y) {
    auto gray = [&](int px, int py) { return GrayValue(preview[py * PreviewWidth + px]); };
    // Gray values 10, 11, 11 and 11 add up to 43, and 43 >> 2 gives 10.
    const int sum = gray(2 * x, 2 * y) + gray(2 * x + 1, 2 * y) + gray(2 * x, 2 * y + 1) + gray(2 * x + 1, 2 * y + 1);
    return sum >> 2;
}

}  // namespace

int Threshold(int scrollPosition) { return scrollPosition + ThresholdOffset; }

int GrayValue(ColourValue colour) {
    return (RedOf(colour) + GreenOf(colour) + BlueOf(colour)) / 3;
}

void ConvertToMonochrome(const PreviewPixels& preview, int threshold, ResultPixels& result) {
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) {
            result[y * ResultWidth + x] = MeanOfBlock(preview, x, y) > threshold ? ColourWhite : ColourBlack;
        }
    }
}

void BlockMeansOf(const PreviewPixels& preview, BlockMeans& means) {
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) {
            means[y * ResultWidth + x] = static_cast<std::uint8_t>(MeanOfBlock(preview, x, y));
        }
    }
}
