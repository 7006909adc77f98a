/*
 * Packs eight image rows at a time into display bytes and writes them over the LCD link, bank
 * after bank.
 */
#include "picture/FrameTransfer.h"

#include "display/LcdLink.h"

std::uint8_t FrameByte(const ResultPixels& image, int bank, int column) {
    std::uint8_t byte = 0;
    for (int k = 0; k < 8; ++k) {
        if (image[(8 * bank + k) * ResultWidth + column] == ColourBlack) byte |= std::uint8_t(1u << k);
    }
    return byte;
}

void LcdSendFrame(const ResultPixels& image) {
    LcdClear();
    LcdGotoXY(0, 0);
    for (int bank = 0; bank < LcdBanks; ++bank) {
        for (int column = 0; column < LcdColumns; ++column) LcdData(FrameByte(image, bank, column));
        // After the last bank there is no further row to address, so the move is left out.
        if (bank < LcdBanks - 1) LcdGotoXY(0, static_cast<std::uint8_t>(bank + 1));
    }
    LcdGotoXY(0, 0);
}
