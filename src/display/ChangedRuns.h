#pragma once
// Which runs of bytes a new frame needs, given what the display holds: the cost model of the
// changed-frame sender (ChangedFrames.h), counted in port writes of the burst framing (LcdBurst.h).
//
// A run costs BurstWritesPerRun (its address and its end) plus BurstWritesPerByte a byte. So two runs
// with a gap of g unchanged bytes between them are cheaper as one run through the gap when
// g * BurstWritesPerByte <= BurstWritesPerRun, that is for a gap of at most 2 bytes; each gap is decided
// on its own, as the cost of the rest does not depend on it. As the address wraps from the frame's last
// byte to its first, the frame is a ring: changes at its end and at its start make one run across the
// end when the gap between them is small, and a frame changed almost everywhere is one run from just
// after its widest unchanged stretch. A frame changed everywhere is one run of all 504 bytes from (0, 0).

#include <vector>

#include "display/LcdBurst.h"
#include "display/LcdFrame.h"

// The widest gap of unchanged bytes that a run is carried through.
inline constexpr int LargestBridgedGap = BurstWritesPerRun / BurstWritesPerByte;

// The cheapest runs that turn `shown` into `next`, in the order of their first bytes; none when the two
// are the same. Every byte that differs is in exactly one run.
std::vector<FrameRun> ChangedRuns(const LcdFrame& shown, const LcdFrame& next);
