/*
 * Collects the frame bytes in memory instead of sending them, through FrameByte so both routes
 * pack pixels alike.
 */
#include "picture/ResultFrame.h"

#include "picture/FrameTransfer.h"

LcdFrame ResultFrame(const ResultPixels& image) {
    LcdFrame frame;
    for (int bank = 0; bank < LcdBanks; ++bank) {
        for (int column = 0; column < LcdColumns; ++column) {
            frame[bank * LcdColumns + column] = FrameByte(image, bank, column);
        }
    }
    return frame;
}
