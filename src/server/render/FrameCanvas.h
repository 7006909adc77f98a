#pragma once
// The display's 84 x 48 pixels as the controller holds them, and the one place the server's drawing
// sets them. The frame is 504 bytes in the controller's own order: bank by bank from the top, each bank
// 84 columns from the left, bit 0 of a byte the top row of its bank, a set bit dark. Everything is drawn
// through a clip rectangle, so that what a client sets never reaches outside its screen or its frame.

#include <array>
#include <cstdint>

#include "display/LcdLink.h"

namespace server {

inline constexpr int FrameSize = LcdColumns * LcdBanks;
using FrameBytes = std::array<std::uint8_t, FrameSize>;

// Pixels from (left, top) up to, not including, (right, bottom).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Canvas {
public:
    // Draws into `frame`, which it leaves as it is; the clip starts as the whole display.
    explicit Canvas(FrameBytes& frame) : frame_(frame) {}

    // The clip is always inside the display.
    void SetClip(const PixelRect& clip);
    const PixelRect& Clip() const { return clip_; }

    void SetDark(int x, int y);
    void Invert(int x, int y);
    // Sets the dark bits of `bits` into the 8 rows from (x, y) down, bit 0 the row y.
    void SetColumn(int x, int y, std::uint8_t bits);
    void Fill(const PixelRect& rect, bool dark);

private:
    bool Inside(int x, int y) const {
        return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom;
    }

    FrameBytes& frame_;
    PixelRect clip_{0, 0, LcdColumns, LcdRows};
};

}  // namespace server
