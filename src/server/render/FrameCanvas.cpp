/*
 * Sets, flips and fills pixels of the frame, each write held inside the clip, which SetClip holds
 * inside the display; ByteOf and BitOf check no bounds and rely on that.
 */
#include "server/render/FrameCanvas.h"

#include <algorithm>

namespace server {

namespace {

// Pixel (10, 20) lies in bank 2: byte 2 * 84 + 10 = 178, bit 4.
std::uint8_t& ByteOf(FrameBytes& frame, int x, int y) { return frame[(y / 8) * LcdColumns + x]; }

std::uint8_t BitOf(int y) { return static_cast<std::uint8_t>(1u << (y % 8)); }

}  // namespace

void Canvas::SetClip(const PixelRect& clip) {
    clip_.left = std::clamp(clip.left, 0, LcdColumns);
    clip_.top = std::clamp(clip.top, 0, LcdRows);
    // Clamped from the new left edge, so a rectangle turned inside out gives an empty clip.
    clip_.right = std::clamp(clip.right, clip_.left, LcdColumns);
    clip_.bottom = std::clamp(clip.bottom, clip_.top, LcdRows);
}

void Canvas::SetDark(int x, int y) {
    if (Inside(x, y)) ByteOf(frame_, x, y) |= BitOf(y);
}

void Canvas::Invert(int x, int y) {
    if (Inside(x, y)) ByteOf(frame_, x, y) ^= BitOf(y);
}

void Canvas::SetColumn(int x, int y, std::uint8_t bits) {
    // Light bits leave their pixels as they were, so a caller wanting a clean cell fills it first.
    for (int row = 0; bits != 0; ++row, bits >>= 1) {
        if (bits & 1) SetDark(x, y + row);
    }
}

void Canvas::Fill(const PixelRect& rect, bool dark) {
    const int left = std::max(rect.left, clip_.left);
    const int right = std::min(rect.right, clip_.right);
    const int top = std::max(rect.top, clip_.top);
    const int bottom = std::min(rect.bottom, clip_.bottom);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (dark) ByteOf(frame_, x, y) |= BitOf(y);
            else ByteOf(frame_, x, y) &= static_cast<std::uint8_t>(~BitOf(y));
        }
    }
}

}  // namespace server
