#pragma once
// How what moves on a screen has moved after a number of render ticks (8 a second) since the screen came
// up. A client's "speed" is read as LCDd reads it, which is what clients are written against: a positive
// speed N makes one move every N ticks (so 1 is the quickest of those), a negative speed -N makes N moves
// a tick, and 0 holds still.

namespace server {

long long MovesAfter(long long ticks, int speed);

// Positions 0 to count - 1 visited there and back, one a move, each end taken twice in a row:
// 0 1 2 2 1 0 0 1 ... for a count of 3. 0 for a count below 2.
int ThereAndBack(long long moves, int count);

// The title's first shown character when its text is `overflow` characters longer than its room: one
// step every TitleStepTicks, a pause of TitlePauseTicks at either end, there and back.
inline constexpr int TitleStepTicks = 2;
inline constexpr int TitlePauseTicks = 8;
int TitleOffset(long long ticks, int overflow);

}  // namespace server
