#include "picture/Monochrome.h"

int Threshold(int scrollPosition) { return scrollPosition + ThresholdOffset; }

int GrayValue(ColourValue colour) {
    return (RedOf(colour) + GreenOf(colour) + BlueOf(colour)) / 3;
}

void ConvertToMonochrome(const PreviewPixels& preview, int threshold, ResultPixels& result) {
    auto gray = [&](int x, int y) { return GrayValue(preview[y * PreviewWidth + x]); };
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) {
            const int sum = gray(2 * x, 2 * y) + gray(2 * x + 1, 2 * y) + gray(2 * x, 2 * y + 1) +
                            gray(2 * x + 1, 2 * y + 1);
            const int mean = sum >> 2;
            result[y * ResultWidth + x] = mean > threshold ? ColourWhite : ColourBlack;
        }
    }
}
