#include "display/ChangedRuns.h"

#include <algorithm>

std::vector<FrameRun> ChangedRuns(const LcdFrame& shown, const LcdFrame& next) {
    std::vector<FrameRun> runs;
    // The stretches of changed bytes in ring order, from one that follows an unchanged byte.
    int unchanged = -1;
    for (int i = 0; i < LcdFrameBytes && unchanged < 0; ++i) {
        if (shown[i] == next[i]) unchanged = i;
    }
    if (unchanged < 0) return {FrameRun{0, LcdFrameBytes}};
    struct Stretch {
        int start;  // on the ring, from `unchanged` + 1 on: may be 504 or more
        int end;    // just after its last byte
    };
    std::vector<Stretch> stretches;
    for (int i = unchanged + 1; i <= unchanged + LcdFrameBytes; ++i) {
        const int at = i % LcdFrameBytes;
        if (shown[at] == next[at]) continue;
        if (!stretches.empty() && stretches.back().end == i) {
            ++stretches.back().end;
        } else {
            stretches.push_back({i, i + 1});
        }
    }
    if (stretches.empty()) return runs;

    // The gap before each stretch, the one before the first being the gap around the ring from the
    // last. A run begins at each stretch after a gap too wide to bridge; if every gap is narrow enough,
    // the one run there is begins after the widest, of gaps as wide the one nearest (0, 0).
    const std::size_t count = stretches.size();
    auto gapBefore = [&](std::size_t k) {
        const int previousEnd = k == 0 ? stretches[count - 1].end - LcdFrameBytes : stretches[k - 1].end;
        return stretches[k].start - previousEnd;
    };
    std::vector<std::size_t> starts;
    std::size_t widest = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int gap = gapBefore(k);
        if (gap > LargestBridgedGap) starts.push_back(k);
        const bool nearer = stretches[k].start % LcdFrameBytes < stretches[widest].start % LcdFrameBytes;
        if (gap > gapBefore(widest) || (gap == gapBefore(widest) && nearer)) widest = k;
    }
    if (starts.empty()) starts.push_back(widest);

    for (std::size_t s = 0; s < starts.size(); ++s) {
        const Stretch& first = stretches[starts[s]];
        const std::size_t lastIndex = (s + 1 < starts.size() ? starts[s + 1] : starts[0] + count) - 1;
        const Stretch& last = stretches[lastIndex % count];
        const int lastEnd = lastIndex >= count ? last.end + LcdFrameBytes : last.end;
        runs.push_back({first.start % LcdFrameBytes, lastEnd - first.start});
    }
    std::sort(runs.begin(), runs.end(), [](FrameRun a, FrameRun b) { return a.start < b.start; });
    return runs;
}
