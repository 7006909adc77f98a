#pragma once
// The burst framing: a run of bytes under one SCE low, for a sender that counts port writes (the
// changed-frame sender, ChangedFrames.h). LcdCommand and LcdData frame every byte alone and clock a bit
// in three writes, a fixed trace that the window's transfers keep; a burst uses only what the
// controller's serial interface needs:
//   - a bit is two writes: the clock low with the data bit set in the same write (the data line's hold
//     after the last rising edge and its set-up before the next are each a whole write, about a
//     microsecond, against the 100 ns the controller needs), then the clock high with nothing else
//     changed, so SDIN never changes in the write that raises SCLK;
//   - SCE goes low in the first bit's clock-low write and stays low across the whole run: with SCE low
//     the next rising edge after an eighth bit takes bit 7 of the next byte;
//   - D/C changes only in a first bit's clock-low write, so it is the same at all 8 rising edges of a
//     byte; it goes high once a run, from the address commands to the data;
//   - SCE goes high after the run's last rising edge, in a write of its own: the line image is idle
//     again (SCE high, the clock high), as after LcdCommand and LcdData.
// Lines 4 to 7 (RES and the unconnected ones) are left as they are.

#include <cstdint>

#include "display/LcdFrame.h"

// Port writes of one byte in a burst.
inline constexpr int BurstWritesPerByte = 16;
// Port writes a run costs beyond its data bytes: set X, set Y, and SCE back high.
inline constexpr int BurstWritesPerRun = 2 * BurstWritesPerByte + 1;

// A stretch of frame bytes from index `start`, `length` of them (1 to 504); it may cross the end of a
// bank and the end of the frame, as the controller's address does.
struct FrameRun {
    int start = 0;
    int length = 0;

    bool operator==(const FrameRun&) const = default;
};

// The port writes of sending `run`.
constexpr int BurstWrites(FrameRun run) { return BurstWritesPerRun + BurstWritesPerByte * run.length; }

// Sends the bytes of `run` from `frame` in one burst: set X and set Y to the run's first byte, then its
// bytes as display data. Leaves the controller's address just after the run's last byte. Returns the
// port writes it made: BurstWrites(run), and one more first when SCE is low, as a transfer cut short by
// a failed write leaves it (that write drops the partial byte the controller may hold).
int LcdBurstRun(const LcdFrame& frame, FrameRun run);
