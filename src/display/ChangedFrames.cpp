#include "display/ChangedFrames.h"

#include <vector>

#include "display/ChangedRuns.h"
#include "display/LcdBurst.h"

int ChangedFrameSender::Send(const LcdFrame& frame) {
    const std::vector<FrameRun> runs =
        known_ ? ChangedRuns(shown_, frame) : std::vector<FrameRun>{{0, LcdFrameBytes}};
    // Unknown until the last run has gone out: a write that throws leaves the display part old, part new.
    known_ = false;
    int writes = 0;
    for (const FrameRun run : runs) writes += LcdBurstRun(frame, run);
    shown_ = frame;
    known_ = true;
    return writes;
}
